#include "TextPool.h"

QString TextPool::text(std::string_view utf8)
{
    const auto size = qsizetype(utf8.size());
    if (size == 0)
        return QString::fromUtf8(utf8.data(), 0);
    // A look-up key over the caller's bytes: no copy unless the text is new.
    const auto found = _byUtf8.constFind(QByteArray::fromRawData(utf8.data(), size));
    if (found != _byUtf8.constEnd())
        return found.value();
    QString decoded = QString::fromUtf8(utf8.data(), size);
    _byUtf8.insert(QByteArray(utf8.data(), size), decoded);
    return decoded;
}

QString TextPool::text(QString text)
{
    if (text.isEmpty())
        return text;
    const auto found = _byText.constFind(text);
    if (found != _byText.constEnd())
        return *found;
    // A text over someone else's buffer (raw data) gets characters of its own before it is
    // kept beyond that buffer's life.
    text.detach();
    _byText.insert(text);
    return text;
}

void TextPool::releaseUnheld()
{
    // Detached: the pool's copy is the only one left.
    _byUtf8.removeIf([](const auto &entry) { return entry.value().isDetached(); });
    _byText.removeIf([](const QString &text) { return text.isDetached(); });
}
