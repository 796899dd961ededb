/*
 * Holds the client's settings in one record that the persistence service owns, and keeps the
 * password apart from it in the secure store. Setters go through setObservable with the signal to
 * emit; toStored and fromStored carry the other fields to and from the service. The password
 * travels separately: fromStored ends by starting a read, and afterSave writes it when
 * _secretDirty says that it or the account changed. _readGeneration lets a late read result be
 * dropped, and _loaded tells whether a read is still awaited.
 */
#include "VendorSettings.h"

#include "Logging.h"
#include "ObservableProperty.h"
#include "SecureStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <algorithm>

namespace {

// Lists are stored as one compact JSON text in a single field; listFromJson is the way back.
QString listToJson(const QVariantList &list)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(list)).toJson(QJsonDocument::Compact));
}

// A missing field or damaged text gives an empty list, so callers need no error path.
QVariantList listFromJson(const QVariant &stored)
{
    const QJsonDocument doc = QJsonDocument::fromJson(stored.toString().toUtf8());
    return doc.isArray() ? doc.array().toVariantList() : QVariantList();
}

} // namespace

VendorSettings::VendorSettings(QObject *parent)
    : EventDispatcher(parent)
{
}

// Gives the service a factory for the record. The location is set inside it, before the record is
// handed over, because fromStored starts a password read whose key contains the location.
void VendorSettings::registerType(PersistenceService *service)
{
    service->registerClassAlias(VENDOR_SETTINGS_OBJ_NAME, [service] {
        auto record = std::make_unique<VendorSettings>();
        record->_storageLocation = service->storageLocation();
        return record;
    });
}

// The service keeps ownership. The cast gives nullptr both when there is no record and when the
// stored object is of another type.
VendorSettings *VendorSettings::shared(PersistenceService *service)
{
    return dynamic_cast<VendorSettings *>(service->getProperty(VENDOR_SETTINGS_OBJ_NAME));
}

VendorSettings *VendorSettings::loadOrCreate(PersistenceService *service)
{
    // The type is registered before the lookup, so that the service has the factory when it is
    // asked for the record.
    if (!service->isRegistered(VENDOR_SETTINGS_OBJ_NAME))
        registerType(service);
    if (VendorSettings *existing = shared(service))
        return existing;
    auto record = std::make_unique<VendorSettings>();
    record->_storageLocation = service->storageLocation();
    // A fresh install offers preset times for the accept pop-up from the start. Only here,
    // where the record is first made: presets that staff deleted do not come back, and a
    // stored record without presets is left as it is.
    QVariantList presets;
    // Built with presetWaitTime, so these entries have the same shape as presets added later.
    for (int minutes : FIRST_PRESET_WAIT_TIMES)
        presets.append(presetWaitTime(minutes));
    record->setPresetWaitTimes(presets);
    // Taken before the move below, which leaves `record` empty. The pointer stays valid because
    // the service now holds the object.
    VendorSettings *raw = record.get();
    service->setProperty(VENDOR_SETTINGS_OBJ_NAME, VENDOR_SETTINGS_OBJ_NAME, std::move(record));
    // The result is not needed here: a failure is noted on the record, and the caller gets a
    // usable record either way.
    save(service);
    return raw;
}

bool VendorSettings::save(PersistenceService *service)
{
    // The shared record is the stored one, so saving the service writes it.
    const bool saved = service->save();
    // Without a shared record there is nobody to tell, and only the result goes back to the
    // caller.
    if (VendorSettings *record = shared(service))
        record->noteSaveOutcome(saved);
    return saved;
}

void VendorSettings::noteSaveOutcome(bool saved)
{
    // The record is saved after every poll: one warning when saving starts to fail, not one
    // every ten seconds.
    if (saved == !_storageFailing)
        return;
    // Reached only when the outcome differs from the last known state. The saves good, bad, bad,
    // good give one warning, at the second, and one message of recovery, at the fourth. As the
    // flag starts as false, a first good save is silent.
    _storageFailing = !saved;
    if (_storageFailing)
        qCWarning(lcPlatform).nospace()
            << "Settings not stored: " << _storageLocation << " cannot be written";
    else
        qCInfo(lcPlatform).nospace() << "Settings stored again in " << _storageLocation;
    // Sent on both changes, into failure and out of it, after the flag has its new value.
    emit storageFailingChanged();
}

// fromStored and SettingsProvisioning look these two keys up by name, so renaming one breaks them
// and the lists already stored.
QVariantMap VendorSettings::presetWaitTime(int minutes)
{
    // The label is stored with the preset, in the language in use when it was made.
    return { { "value", minutes }, { "label", tr("%1 minutes").arg(minutes) } };
}

// Account and folder together, so that two accounts, or one account in two settings folders, do
// not share a password: "anna" in /data/a gives "anna@/data/a". Changing this form would leave
// passwords stored earlier unfindable.
QString VendorSettings::secretKey(const QString &userName) const
{
    return userName + QStringLiteral("@") + _storageLocation;
}

// Generates a plain setter. From Field it makes both the property name, as text, and the member
// with its underscore: printerCut gives "printerCut" and _printerCut. Field must therefore match
// the Q_PROPERTY name and the member exactly.
#define VS_SETTER(Type, Name, Field, Signal)                                                                 \
    void VendorSettings::Name(Type value)                                                                    \
    {                                                                                                        \
        setObservable(this, #Field, _##Field, value, [this] { emit Signal(); });                             \
    }

// These setters store the value as given, with no limits. The four that clamp or concern the
// password are written out below the list.
VS_SETTER(const QString &, setAppVersion, appVersion, appVersionChanged)
VS_SETTER(int, setOrderSoundInterval, orderSoundInterval, orderSoundIntervalChanged)
VS_SETTER(int, setPosIntegrationMode, posIntegrationMode, posIntegrationModeChanged)
VS_SETTER(
    const QString &, setPosIntegrationOutputDir, posIntegrationOutputDir, posIntegrationOutputDirChanged)
VS_SETTER(bool, setBringToFrontOnNewOrders, bringToFrontOnNewOrders, bringToFrontOnNewOrdersChanged)
VS_SETTER(bool, setSendToBackOnOrderAcceptReject, sendToBackOnOrderAcceptReject,
    sendToBackOnOrderAcceptRejectChanged)
VS_SETTER(const QString &, setVendorId, vendorId, vendorIdChanged)
VS_SETTER(int, setPopupOnNewOrderMode, popupOnNewOrderMode, popupOnNewOrderModeChanged)
VS_SETTER(int, setPopupOnAcceptOrderMode, popupOnAcceptOrderMode, popupOnAcceptOrderModeChanged)
VS_SETTER(int, setPopupOnRejectOrderMode, popupOnRejectOrderMode, popupOnRejectOrderModeChanged)
VS_SETTER(int, setGlobalWaitTimeMins, globalWaitTimeMins, globalWaitTimeMinsChanged)
VS_SETTER(bool, setAutoSignIn, autoSignIn, autoSignInChanged)
VS_SETTER(bool, setDoAutoSignIn, doAutoSignIn, doAutoSignInChanged)
VS_SETTER(bool, setShowReadyButton, showReadyButton, showReadyButtonChanged)
VS_SETTER(const QString &, setPosIntegrationReceiptTemplateFilename, posIntegrationReceiptTemplateFilename,
    posIntegrationReceiptTemplateFilenameChanged)
VS_SETTER(const QVariantList &, setPresetWaitTimes, presetWaitTimes, presetWaitTimesChanged)
VS_SETTER(const QStringList &, setRejectReasons, rejectReasons, rejectReasonsChanged)
VS_SETTER(bool, setKeepScreenOn, keepScreenOn, keepScreenOnChanged)
VS_SETTER(bool, setFullscreen, fullscreen, fullscreenChanged)
VS_SETTER(const QString &, setPrinterAddress, printerAddress, printerAddressChanged)
VS_SETTER(int, setPrinterPaperWidth, printerPaperWidth, printerPaperWidthChanged)
VS_SETTER(int, setPrinterCopies, printerCopies, printerCopiesChanged)
VS_SETTER(bool, setPrinterCut, printerCut, printerCutChanged)
VS_SETTER(int, setPrinterCodePage, printerCodePage, printerCodePageChanged)
#undef VS_SETTER

void VendorSettings::setDoneGraceMinutes(int value)
{
    // Clamped before it reaches setObservable, so the limit also holds for a value read from
    // storage: 45 becomes 30, and -1 becomes 0.
    setObservable(this, "doneGraceMinutes", _doneGraceMinutes, std::clamp(value, 0, DONE_GRACE_MINUTES_MAX),
        [this] { emit doneGraceMinutesChanged(); });
}

void VendorSettings::setAlertVolume(int value)
{
    // Held to the nearer end here as well: 120 is stored as 100.
    setObservable(
        this, "alertVolume", _alertVolume, std::clamp(value, 0, 100), [this] { emit alertVolumeChanged(); });
}

// The account is part of the secure store key. A new name therefore marks the secret for writing,
// and the next afterSave stores the current password under the new key. No read for the new
// account starts here.
void VendorSettings::setUserName(const QString &value)
{
    if (setObservable(this, "userName", _userName, value, [this] { emit userNameChanged(); }))
        _secretDirty = true;
}

// For a password entered by the user. A value that comes from the secure store does not pass
// through here, as it would be marked for writing back.
void VendorSettings::setPassword(const QString &value)
{
    if (setObservable(this, "password", _password, value, [this] { emit passwordChanged(); })) {
        _secretDirty = true;
        ++_readGeneration; // a read still under way must not overwrite what was just typed
        // The overtaken read returns early and will not report completion, so it has to be done
        // here; otherwise `loaded` would stay false.
        setLoaded(true);
    }
}

// Signals real changes only, so callers may set the same state repeatedly.
void VendorSettings::setLoaded(bool loaded)
{
    if (_loaded == loaded)
        return;
    _loaded = loaded;
    emit loadedChanged();
}

// The keys must match those in fromStored: a field added to one and not the other is lost at the
// next start.
QVariantMap VendorSettings::toStored() const
{
    // Every field but the password, which only the secure store holds.
    QVariantMap stored {
        { "userName", _userName },
        { "appVersion", _appVersion },
        { "orderSoundInterval", _orderSoundInterval },
        { "posIntegrationMode", _posIntegrationMode },
        { "posIntegrationOutputDir", _posIntegrationOutputDir },
        { "bringToFrontOnNewOrders", _bringToFrontOnNewOrders },
        { "sendToBackOnOrderAcceptReject", _sendToBackOnOrderAcceptReject },
        { "vendorId", _vendorId },
        { "popupOnNewOrderMode", _popupOnNewOrderMode },
        { "popupOnAcceptOrderMode", _popupOnAcceptOrderMode },
        { "popupOnRejectOrderMode", _popupOnRejectOrderMode },
        { "globalWaitTimeMins", _globalWaitTimeMins },
        { "autoSignIn", _autoSignIn },
        { "doAutoSignIn", _doAutoSignIn },
        { "showReadyButton", _showReadyButton },
        { "posIntegrationReceiptTemplateFilename", _posIntegrationReceiptTemplateFilename },
        { "presetWaitTimes", listToJson(_presetWaitTimes) },
        { "rejectReasons", listToJson(QVariant(_rejectReasons).toList()) },
        { "keepScreenOn", _keepScreenOn },
        { "fullscreen", _fullscreen },
        { "doneGraceMinutes", _doneGraceMinutes },
        { "alertVolume", _alertVolume },
    };
    // The printer's fields only once they differ from what a record without them means, so
    // that a client without a printer writes the same file as before there were any.
    const auto unlessDefault = [&](const char *key, const QVariant &value, const QVariant &fallback) {
        // Compared with the fallback given, not with the stored file: a printer field set back to
        // its default disappears from the map again.
        if (value != fallback)
            stored.insert(QString::fromLatin1(key), value);
    };
    // These fallbacks must equal the initial values of the members, since fromStored leaves a
    // member alone when its key is missing. One copy is left out and comes back as 1; two copies
    // are written.
    unlessDefault("printerAddress", _printerAddress, QString());
    unlessDefault("printerPaperWidth", _printerPaperWidth, PRINTER_PAPER_80);
    unlessDefault("printerCopies", _printerCopies, 1);
    unlessDefault("printerCut", _printerCut, true);
    unlessDefault("printerCodePage", _printerCodePage, PRINTER_CODE_PAGE_PC858);
    return stored;
}

// Fills the record through its setters, so clamping and change signals work as they do for the
// user's changes. A missing simple field keeps its present value, which on a new record is the
// default. The two lists differ: without a stored text they become empty.
void VendorSettings::fromStored(const QVariantMap &s)
{
    auto text = [&s](const char *key, const QString &fallback) {
        return s.contains(key) ? s.value(key).toString() : fallback;
    };
    // The conversion fails for a missing key as well as for text that is no number, so both end in
    // the fallback.
    auto integer = [&s](const char *key, int fallback) {
        bool ok = false;
        const int v = s.value(key).toInt(&ok);
        return ok ? v : fallback;
    };
    auto flag
        = [&s](const char *key, bool fallback) { return s.contains(key) ? s.value(key).toBool() : fallback; };
    // Like any change of account this may set _secretDirty, which is why the flag is cleared near
    // the end and not at the start.
    setUserName(text("userName", _userName));
    setAppVersion(text("appVersion", _appVersion));
    setOrderSoundInterval(integer("orderSoundInterval", _orderSoundInterval));
    setPosIntegrationMode(integer("posIntegrationMode", _posIntegrationMode));
    setPosIntegrationOutputDir(text("posIntegrationOutputDir", _posIntegrationOutputDir));
    setBringToFrontOnNewOrders(flag("bringToFrontOnNewOrders", _bringToFrontOnNewOrders));
    setSendToBackOnOrderAcceptReject(flag("sendToBackOnOrderAcceptReject", _sendToBackOnOrderAcceptReject));
    setVendorId(text("vendorId", _vendorId));
    setPopupOnNewOrderMode(integer("popupOnNewOrderMode", _popupOnNewOrderMode));
    setPopupOnAcceptOrderMode(integer("popupOnAcceptOrderMode", _popupOnAcceptOrderMode));
    setPopupOnRejectOrderMode(integer("popupOnRejectOrderMode", _popupOnRejectOrderMode));
    setGlobalWaitTimeMins(integer("globalWaitTimeMins", _globalWaitTimeMins));
    setAutoSignIn(flag("autoSignIn", _autoSignIn));
    setDoAutoSignIn(flag("doAutoSignIn", _doAutoSignIn));
    setShowReadyButton(flag("showReadyButton", _showReadyButton));
    setPosIntegrationReceiptTemplateFilename(
        text("posIntegrationReceiptTemplateFilename", _posIntegrationReceiptTemplateFilename));
    setKeepScreenOn(flag("keepScreenOn", _keepScreenOn));
    setFullscreen(flag("fullscreen", _fullscreen));
    setPrinterAddress(text("printerAddress", _printerAddress));
    setPrinterPaperWidth(integer("printerPaperWidth", _printerPaperWidth));
    setPrinterCopies(integer("printerCopies", _printerCopies));
    setPrinterCut(flag("printerCut", _printerCut));
    setPrinterCodePage(integer("printerCodePage", _printerCodePage));
    setDoneGraceMinutes(integer("doneGraceMinutes", _doneGraceMinutes));
    setAlertVolume(integer("alertVolume", _alertVolume));

    // Each entry is rebuilt with just its two keys, and toInt makes the minutes an int again, as
    // presetWaitTime does. The stored label is kept and not translated anew.
    QVariantList presets;
    for (const QVariant &item : listFromJson(s.value("presetWaitTimes"))) {
        const QVariantMap m = item.toMap();
        presets.append(
            QVariantMap { { "value", m.value("value").toInt() }, { "label", m.value("label").toString() } });
    }
    setPresetWaitTimes(presets);
    QStringList reasons;
    for (const QVariant &item : listFromJson(s.value("rejectReasons")))
        reasons.append(item.toString());
    setRejectReasons(reasons);

    // What was read is what storage holds: nothing to write back.
    _secretDirty = false;
    // Comes last because the key needs the account name set above, and after the flag is cleared,
    // so that a password typed from now on is still marked for writing.
    readPassword();
}

// Starts a read for the current account and returns; the result may arrive later, and until then
// isLoaded is false.
void VendorSettings::readPassword()
{
    // Without an account there is no key to read, so the record counts as loaded at once.
    if (_userName.isEmpty()) {
        setLoaded(true);
        return;
    }
    setLoaded(false);
    // Each read takes a new number, and setPassword also raises the count. If read 1 is under way
    // and the user types a password, the count becomes 2, and the result carrying 1 is dropped.
    const quint64 generation = ++_readGeneration;
    // The result may arrive after the record is destroyed; the QPointer is then null.
    QPointer<VendorSettings> self(this);
    SecureStore::instance()->read(
        secretKey(_userName), [self, generation](SecureStore::Result result, const QString &value) {
            // The null test must come first, since the comparison reads a member.
            if (!self || generation != self->_readGeneration)
                return;
            // Sets the member directly and not through setPassword, which would mark the value for
            // writing and raise the generation. Results other than the three named here leave the
            // password as it is, without a message.
            if (result == SecureStore::Result::Ok) {
                setObservable(self.data(), "password", self->_password, value,
                    [&self] { emit self->passwordChanged(); });
            } else if (result == SecureStore::Result::Unavailable) {
                qCWarning(lcPlatform).noquote()
                    << "The secure store is unavailable: the stored password cannot be read.";
            } else if (result == SecureStore::Result::Failed) {
                qCWarning(lcPlatform).noquote() << "The secure store could not read the stored password.";
            }
            // Also after a failure, so that whoever waits for `loaded` is not held up by a store
            // that cannot answer.
            self->setLoaded(true);
        });
}

// Without an account the flag stays set, so a password entered first is written at the first save
// that has a name to go with it.
void VendorSettings::afterSave()
{
    if (!_secretDirty || _userName.isEmpty())
        return;
    // Cleared before the write starts: the frequent saves then do not write the same secret again,
    // and a change made during the write sets the flag anew for the next save.
    _secretDirty = false;
    // The callback captures nothing from the record, so it may run after the record is gone. Its
    // one task is to log a failure.
    SecureStore::instance()->write(secretKey(_userName), _password, [](SecureStore::Result result) {
        if (result == SecureStore::Result::Unavailable)
            qCWarning(lcPlatform).noquote()
                << "The secure store is unavailable: the password is not remembered.";
        else if (result != SecureStore::Result::Ok)
            qCWarning(lcPlatform).noquote() << "The secure store refused the password: it is not remembered.";
    });
}
