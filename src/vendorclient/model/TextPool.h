#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <string_view>

// One copy of each text the orders answers repeat: a queue of orders holds the same
// statuses, products, options and prices many times over, and every record that holds the
// same (implicitly shared) QString keeps its characters once. Kept from answer to answer,
// since polls mostly bring an order or two at a time and they repeat the texts of the
// orders already queued; a text stays only while some record still holds it.
class TextPool
{
public:
    // The pooled copy of a text given as UTF-8 (the bytes stay the caller's).
    QString text(std::string_view utf8);
    // The pooled copy of a text; a null or empty text comes back as it is.
    QString text(QString text);

    // Lets go of the texts no one holds any more; called once an answer's records exist, so
    // the pool never keeps more than the queue and the last answer hold.
    void releaseUnheld();

    // How many distinct texts it holds.
    qsizetype size() const { return _byUtf8.size() + _byText.size(); }

private:
    // Keyed by the UTF-8 bytes, so simdjson's strings are found without decoding them first.
    QHash<QByteArray, QString> _byUtf8;
    // Texts that arrive decoded (Qt's reader, numbers written as text).
    QSet<QString> _byText;
};
