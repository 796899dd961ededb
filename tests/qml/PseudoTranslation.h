#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QSet>
#include <QStringList>
#include <QTranslator>

class QQuickItem;

// A translation made from the German file's entries in which every text is its English
// source between the markers "⟦" and "⟧". A text on screen without the markers was never
// marked for translation, or lupdate never found it. Exposed to QML as `PseudoTexts`.
class PseudoTranslation : public QObject
{
    Q_OBJECT
public:
    explicit PseudoTranslation(QObject *parent = nullptr);
    ~PseudoTranslation() override;

    void setEngine(QQmlEngine *engine) { _engine = engine; }

    // The number of entries read from `tsFile`; 0 when it cannot be read.
    int load(const QString &tsFile);

    // Switches the pseudo-translation on or off and re-evaluates the screens' texts.
    Q_INVOKABLE void use(bool on);
    // The number of entries in use.
    Q_INVOKABLE int entries() const { return int(_translator.keys.size()); }

    // Every visible text under `root` (labels, buttons' captions, fields and their
    // placeholders) that holds letters outside the markers once the `allowed` texts (data
    // the service sends, formats of the locale) are taken out. Items named in `exempt` (a
    // report for support, kept in English) are passed over with what they hold. One line
    // each: "where: text".
    Q_INVOKABLE QStringList unmarked(
        QQuickItem *root, const QStringList &allowed, const QStringList &exempt = {}) const;

private:
    class Translator : public QTranslator
    {
    public:
        QSet<QString> keys; // context + '\x1f' + source
        bool isEmpty() const override { return keys.isEmpty(); }
        QString translate(
            const char *context, const char *sourceText, const char *disambiguation, int n) const override;
    };
    Translator _translator;
    bool _installed = false;
    QPointer<QQmlEngine> _engine;
};
