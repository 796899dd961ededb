#pragma once

#include <QObject>
#include <QQmlEngine>

// What the menu and the support pop-up show besides their buttons: the support contact
// lines from the run's configuration and the version text from the settings record.
class SupportInfo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString serviceName READ serviceName CONSTANT)
    Q_PROPERTY(QString email READ email CONSTANT)
    Q_PROPERTY(QString phone READ phone CONSTANT)
public:
    using QObject::QObject;
    QString serviceName() const;
    QString email() const;
    QString phone() const;
    // "Version " and the settings record's appVersion (the run's own version while no
    // record exists yet). Read when a pop-up is created, as the pop-ups keep nothing.
    Q_INVOKABLE QString versionText() const;
    static QString versionTextFor(const QString &appVersion);
};
