#include "HelpDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextDocument>

namespace {

QString Decode(const QByteArray& bytes) {
    const auto encoding = QStringConverter::encodingForHtml(bytes);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    return decoder.decode(bytes);
}

}  // namespace

HelpDocument::HelpDocument(QString path, QString html, QString title)
    : m_path(std::move(path)), m_html(std::move(html)), m_title(std::move(title)) {}

std::optional<HelpDocument> HelpDocument::load(const QString& path, QString* error) {
    const QFileInfo info(path);
    if (!info.exists()) {
        *error = QStringLiteral("The help file \"%1\" does not exist.").arg(path);
        return std::nullopt;
    }
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The help file \"%1\" cannot be read: %2")
                     .arg(path, info.isDir() ? QStringLiteral("it is a folder") : file.errorString());
        return std::nullopt;
    }
    const QString html = Decode(file.readAll());
    QTextDocument parsed;
    parsed.setHtml(html);
    QString title = parsed.metaInformation(QTextDocument::DocumentTitle).simplified();
    if (title.isEmpty()) {
        title = info.fileName();
    }
    return HelpDocument(info.absoluteFilePath(), html, title);
}
