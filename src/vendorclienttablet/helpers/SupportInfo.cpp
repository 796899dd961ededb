/*
 * Answers the support contact lines straight from RuntimeConfig and builds the version text from
 * the settings record, falling back to the running program's own version.
 */
#include "SupportInfo.h"

#include "PersistenceService.h"
#include "RuntimeConfig.h"
#include "RuntimeInfo.h"
#include "settings/VendorSettings.h"

QString SupportInfo::serviceName() const
{
    return RuntimeConfig::supportServiceName();
}

QString SupportInfo::email() const
{
    return RuntimeConfig::supportEmail();
}

QString SupportInfo::phone() const
{
    return RuntimeConfig::supportPhone();
}

QString SupportInfo::versionText() const
{
    QString version;
    if (PersistenceService *service = PersistenceService::instance()) {
        // The record is asked for only when its name is registered; a missing service, name or
        // record leaves the text empty for the fallback below.
        if (service->isRegistered(VendorSettings::VENDOR_SETTINGS_OBJ_NAME))
            if (VendorSettings *record = VendorSettings::shared(service))
                version = record->appVersion();
    }
    if (version.isEmpty())
        version = RuntimeInfo::appVersion();
    return versionTextFor(version);
}

QString SupportInfo::versionTextFor(const QString &appVersion)
{
    return tr("Version %1").arg(appVersion);
}
