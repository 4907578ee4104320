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
// While no object has the focus (a window of the program is still opening) the texts wait for the
// focus to arrive, as the reader then reads the focus and then them; texts that find no focus in
// a while are handed to `undelivered` instead, so that none is lost.
//
// It does not decide whether a reader listens (that is ReaderWatch), and it cannot silence what
// the reader already speaks: the reader does that itself at the player's next key.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class Announcer final : public QObject {
public:
    Announcer(QObject* parent, std::function<void(const QStringList&)> undelivered);

    // Queues `text` for the end of this turn; an empty text is not sent (a reader ignores it).
    void say(const QString& text);
    // Drops what this turn has not sent yet.
    void stop();

private:
    void postFlush();
    void flush();
    void giveUp();

    std::function<void(const QStringList&)> m_undelivered;
    QStringList m_pending;
    bool m_flushPosted = false;
    QTimer m_focusWait;
};
