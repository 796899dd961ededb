#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

// Puts the screens into another language mid-run, as --lang does at start: the translation
// and the default locale change, and the engine re-evaluates every bound text. Exposed to QML
// as `Language`.
class LanguageSwitch : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void setEngine(QQmlEngine *engine) { _engine = engine; }

    // `code` as --lang takes it ("de", "en").
    Q_INVOKABLE void use(const QString &code);

private:
    QPointer<QQmlEngine> _engine;
};
