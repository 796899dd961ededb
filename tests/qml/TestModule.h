#pragma once

#include "AccessibilityProbe.h"
#include "ContrastProbe.h"
#include "FocusProbe.h"
#include "LanguageSwitch.h"
#include "PseudoTranslation.h"
#include "TestDriver.h"

#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

// The QML module CorvellaTest: what a screen test reaches beside the client's own module,
// each a singleton. The driver is made before the first engine, since it installs the
// platform the screens start on, and is handed out with C++ ownership; the probes are made
// for the engine that first asks for them.

struct TestDriverSingleton
{
    Q_GADGET
    QML_FOREIGN(TestDriver)
    QML_NAMED_ELEMENT(TestDriver)
    QML_SINGLETON
public:
    static TestDriver *create(QQmlEngine *, QJSEngine *)
    {
        QQmlEngine::setObjectOwnership(driver, QQmlEngine::CppOwnership);
        return driver;
    }
    // The runner's driver; set before the first engine.
    static inline TestDriver *driver = nullptr;
};

struct ContrastSingleton
{
    Q_GADGET
    QML_FOREIGN(ContrastProbe)
    QML_NAMED_ELEMENT(Contrast)
    QML_SINGLETON
};

struct AccessibilitySingleton
{
    Q_GADGET
    QML_FOREIGN(AccessibilityProbe)
    QML_NAMED_ELEMENT(Accessibility)
    QML_SINGLETON
};

struct FocusSingleton
{
    Q_GADGET
    QML_FOREIGN(FocusProbe)
    QML_NAMED_ELEMENT(Focus)
    QML_SINGLETON
};

struct PseudoTextsSingleton
{
    Q_GADGET
    QML_FOREIGN(PseudoTranslation)
    QML_NAMED_ELEMENT(PseudoTexts)
    QML_SINGLETON
public:
    static PseudoTranslation *create(QQmlEngine *engine, QJSEngine *)
    {
        auto *pseudo = new PseudoTranslation;
        pseudo->load(QStringLiteral(CORVELLA_GERMAN_TS));
        pseudo->setEngine(engine);
        return pseudo;
    }
};

struct LanguageSingleton
{
    Q_GADGET
    QML_FOREIGN(LanguageSwitch)
    QML_NAMED_ELEMENT(Language)
    QML_SINGLETON
public:
    static LanguageSwitch *create(QQmlEngine *engine, QJSEngine *)
    {
        auto *language = new LanguageSwitch;
        language->setEngine(engine);
        return language;
    }
};
