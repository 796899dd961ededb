/*
 * Answers QML's questions about the device by asking DeviceInfo and RuntimeInfo afresh each time;
 * the object itself keeps only the state and aspect it last announced. A new window size is stored
 * first, then recheck() compares and emits profileChanged() if either differs. Objects stay listed
 * in liveProfiles() from construction to destruction, which is how the static
 * runtimeFactsChanged() reaches them.
 */
#include "DeviceInfoSingleton.h"

#include "DeviceInfo.h"
#include "RuntimeInfo.h"

#include <QList>

namespace {
// One per QML engine; a test program may run several.
QList<DeviceInfoSingleton *> &liveProfiles()
{
    static QList<DeviceInfoSingleton *> profiles;
    return profiles;
}
} // namespace

DeviceInfoSingleton::DeviceInfoSingleton(QObject *parent)
    : QObject(parent)
    , _shownState(DeviceInfo::currentState())
    , _shownAspect(DeviceInfo::aspectRatio())
{
    liveProfiles().append(this);
}

DeviceInfoSingleton::~DeviceInfoSingleton()
{
    liveProfiles().removeOne(this);
}

QString DeviceInfoSingleton::currentState() const
{
    return DeviceInfo::currentState();
}

QString DeviceInfoSingleton::currentDevice() const
{
    return DeviceInfo::currentDevice();
}

QString DeviceInfoSingleton::aspectRatio() const
{
    return DeviceInfo::aspectRatio();
}

bool DeviceInfoSingleton::isTablet() const
{
    return DeviceInfo::isTablet();
}

bool DeviceInfoSingleton::isIOS() const
{
    return DeviceInfo::isIOS();
}

QString DeviceInfoSingleton::appVersion() const
{
    return RuntimeInfo::appVersion();
}

void DeviceInfoSingleton::setApplicationSize(qreal width, qreal height)
{
    RuntimeInfo::setAppSize(QSizeF(width, height));
    recheck();
}

void DeviceInfoSingleton::runtimeFactsChanged()
{
    // A copy, and each looked up again: a handler of the change may destroy an engine.
    const QList<DeviceInfoSingleton *> profiles = liveProfiles();
    for (DeviceInfoSingleton *profile : profiles) {
        // The lookup compares pointers without following them, so an entry whose object is already
        // gone is skipped.
        if (liveProfiles().contains(profile))
            profile->recheck();
    }
}

void DeviceInfoSingleton::recheck()
{
    QString state = DeviceInfo::currentState();
    QString aspect = DeviceInfo::aspectRatio();
    if (state == _shownState && aspect == _shownAspect)
        return;
    // Stored before the signal, so a handler that leads back into recheck() compares against the
    // new values and does not announce them twice.
    _shownState = std::move(state);
    _shownAspect = std::move(aspect);
    emit profileChanged();
}
