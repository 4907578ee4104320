#pragma once
// A help document read from disk: its HTML text (decoded as the document declares, UTF-8
// otherwise) and its title. It does not show anything; HelpWindow does.
#include <QString>
#include <optional>

class HelpDocument final {
public:
    // The document, or nullopt with `error` holding a sentence for the person who asked.
    static std::optional<HelpDocument> load(const QString& path, QString* error);

    const QString& path() const { return m_path; }
    const QString& html() const { return m_html; }
    // The <title>, or the file's name when the document has none.
    const QString& title() const { return m_title; }

private:
    HelpDocument(QString path, QString html, QString title);

    QString m_path;
    QString m_html;
    QString m_title;
};
