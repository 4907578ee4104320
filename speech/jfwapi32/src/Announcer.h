#pragma once
// Hands the program's texts to the screen reader as accessibility announcements, as the
// reader's own library would: the reader then speaks them in the player's voice, shows them in
// braille and cuts them short at the player's next key.
//
// Texts are held until the end of the event-loop turn they were said in and then sent, in order,
// from the accessible object that has the focus: a reader drops an announcement that follows
// another within a moment unless it comes from there, and by then the program's own focus moves
// of that turn are done (a reader reads a focus move of the same turn first and then the
// announcement, both whole; a later one cuts the announcement off).
//
// It does not decide whether a reader listens (that is ReaderWatch), and it cannot silence what
// the reader already speaks: the reader does that itself at the player's next key.
#include <QObject>
#include <QString>
#include <QStringList>

class Announcer final : public QObject {
public:
    explicit Announcer(QObject* parent);

    // Queues `text` for the end of this turn; an empty text is not sent (a reader ignores it).
    void say(const QString& text);
    // Drops what this turn has not sent yet.
    void stop();

private:
    void flush();

    QStringList m_pending;
    bool m_flushPosted = false;
};
