#pragma once

#include <QObject>
#include <QString>

class OrderPresenter;
Q_MOC_INCLUDE("presenter/OrderPresenter.h")

// What a press on an order's action button does, for every view that has one: send the action
// now, ask staff in a choice pop-up first (the preparation time of an accept, the reason of a
// reject), or nothing (a setting outside the known modes). The settings are read here only:
// at each press, or once (`readSettings()`) where a view keeps what it was set up with.
class OrderActionPolicy : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool sendsAtOnce READ sendsAtOnce WRITE setSendsAtOnce NOTIFY sendsAtOnceChanged)
    Q_PROPERTY(bool keepsSettings READ keepsSettings WRITE setKeepsSettings NOTIFY keepsSettingsChanged)
public:
    enum Outcome { Sent, Ask, Nothing };
    Q_ENUM(Outcome)

    using QObject::QObject;

    // The tile: too small for a pop-up's context, it sends an accept with 0 minutes and a
    // reject without a reason, whatever the settings say.
    bool sendsAtOnce() const { return _sendsAtOnce; }
    void setSendsAtOnce(bool value);
    // The details view: the settings read by the last readSettings() decide, so a change of
    // settings applies to the next view; otherwise each press reads them.
    bool keepsSettings() const { return _keepsSettings; }
    void setKeepsSettings(bool value);
    Q_INVOKABLE void readSettings();
    // The modes as the settings give them (popupOnAcceptOrderMode, popupOnRejectOrderMode,
    // globalWaitTimeMins).
    void setModes(int acceptMode, int rejectMode, int waitTimeMins);

    // `action` is one of OrderPresenter's ACTION_ names. Sends it to `order` when that is the
    // answer; a press the order cannot take now is the order's to refuse.
    Q_INVOKABLE Outcome press(OrderPresenter *order, const QString &action);

signals:
    void sendsAtOnceChanged();
    void keepsSettingsChanged();

private:
    bool _sendsAtOnce = false;
    bool _keepsSettings = false;
    bool _settingsRead = false;
    int _acceptMode = 0;
    int _rejectMode = 0;
    int _waitTimeMins = 0;
};
