#pragma once

#include "EventDispatcher.h"
#include "PersistenceService.h"

#include <QStringList>
#include <QVariantList>
#include <array>

// Everything the client remembers between runs on this device: one shared, observable
// record stored under "vendorSettings". The password never goes into the stored record:
// it lives in the platform's secure store, keyed by the account and the settings folder.
class VendorSettings : public EventDispatcher, public Persistable
{
    Q_OBJECT
    Q_PROPERTY(QString userName READ userName WRITE setUserName NOTIFY userNameChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString appVersion READ appVersion WRITE setAppVersion NOTIFY appVersionChanged)
    Q_PROPERTY(int orderSoundInterval READ orderSoundInterval WRITE setOrderSoundInterval NOTIFY
            orderSoundIntervalChanged)
    Q_PROPERTY(int posIntegrationMode READ posIntegrationMode WRITE setPosIntegrationMode NOTIFY
            posIntegrationModeChanged)
    Q_PROPERTY(QString posIntegrationOutputDir READ posIntegrationOutputDir WRITE setPosIntegrationOutputDir
            NOTIFY posIntegrationOutputDirChanged)
    Q_PROPERTY(bool bringToFrontOnNewOrders READ bringToFrontOnNewOrders WRITE setBringToFrontOnNewOrders
            NOTIFY bringToFrontOnNewOrdersChanged)
    Q_PROPERTY(bool sendToBackOnOrderAcceptReject READ sendToBackOnOrderAcceptReject WRITE
            setSendToBackOnOrderAcceptReject NOTIFY sendToBackOnOrderAcceptRejectChanged)
    Q_PROPERTY(QString vendorId READ vendorId WRITE setVendorId NOTIFY vendorIdChanged)
    Q_PROPERTY(int popupOnNewOrderMode READ popupOnNewOrderMode WRITE setPopupOnNewOrderMode NOTIFY
            popupOnNewOrderModeChanged)
    Q_PROPERTY(int popupOnAcceptOrderMode READ popupOnAcceptOrderMode WRITE setPopupOnAcceptOrderMode NOTIFY
            popupOnAcceptOrderModeChanged)
    Q_PROPERTY(int popupOnRejectOrderMode READ popupOnRejectOrderMode WRITE setPopupOnRejectOrderMode NOTIFY
            popupOnRejectOrderModeChanged)
    Q_PROPERTY(int globalWaitTimeMins READ globalWaitTimeMins WRITE setGlobalWaitTimeMins NOTIFY
            globalWaitTimeMinsChanged)
    Q_PROPERTY(bool autoSignIn READ autoSignIn WRITE setAutoSignIn NOTIFY autoSignInChanged)
    Q_PROPERTY(bool doAutoSignIn READ doAutoSignIn WRITE setDoAutoSignIn NOTIFY doAutoSignInChanged)
    Q_PROPERTY(
        bool showReadyButton READ showReadyButton WRITE setShowReadyButton NOTIFY showReadyButtonChanged)
    Q_PROPERTY(QString posIntegrationReceiptTemplateFilename READ posIntegrationReceiptTemplateFilename WRITE
            setPosIntegrationReceiptTemplateFilename NOTIFY posIntegrationReceiptTemplateFilenameChanged)
    Q_PROPERTY(QVariantList presetWaitTimes READ presetWaitTimes WRITE setPresetWaitTimes NOTIFY
            presetWaitTimesChanged)
    Q_PROPERTY(
        QStringList rejectReasons READ rejectReasons WRITE setRejectReasons NOTIFY rejectReasonsChanged)
    Q_PROPERTY(bool keepScreenOn READ keepScreenOn WRITE setKeepScreenOn NOTIFY keepScreenOnChanged)
    Q_PROPERTY(bool fullscreen READ fullscreen WRITE setFullscreen NOTIFY fullscreenChanged)
    Q_PROPERTY(
        QString printerAddress READ printerAddress WRITE setPrinterAddress NOTIFY printerAddressChanged)
    Q_PROPERTY(int printerPaperWidth READ printerPaperWidth WRITE setPrinterPaperWidth NOTIFY
            printerPaperWidthChanged)
    Q_PROPERTY(int printerCopies READ printerCopies WRITE setPrinterCopies NOTIFY printerCopiesChanged)
    Q_PROPERTY(bool printerCut READ printerCut WRITE setPrinterCut NOTIFY printerCutChanged)
    Q_PROPERTY(
        int printerCodePage READ printerCodePage WRITE setPrinterCodePage NOTIFY printerCodePageChanged)
    Q_PROPERTY(
        int doneGraceMinutes READ doneGraceMinutes WRITE setDoneGraceMinutes NOTIFY doneGraceMinutesChanged)
    Q_PROPERTY(int alertVolume READ alertVolume WRITE setAlertVolume NOTIFY alertVolumeChanged)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY loadedChanged)

public:
    static inline const QString VENDOR_SETTINGS_OBJ_NAME = QStringLiteral("vendorSettings");
    static constexpr int VENDOR_SETTINGS_POS_INTEGRATION_MODE_NONE = 0;
    static constexpr int VENDOR_SETTINGS_POS_INTEGRATION_MODE_IMPOS = 1;
    static constexpr int VENDOR_SETTINGS_POS_INTEGRATION_MODE_NUPOS = 2;
    // The receipt printer's paper, in millimetres, and the characters of font A across it.
    static constexpr int PRINTER_PAPER_58 = 58;
    static constexpr int PRINTER_PAPER_80 = 80;
    static constexpr int PRINTER_MAX_COPIES = 3;
    // The code page number most printers give PC858 (Latin-1 with the euro sign).
    static constexpr int PRINTER_CODE_PAGE_PC858 = 19;
    static int printerCharacters(int paperWidth) { return paperWidth == PRINTER_PAPER_58 ? 32 : 48; }
    // The preset wait times, in minutes, of a record made on a fresh install.
    static constexpr std::array FIRST_PRESET_WAIT_TIMES { 5, 10, 15, 20, 30 };

    explicit VendorSettings(QObject *parent = nullptr);

    // Registers the record type with the persistence service under "vendorSettings".
    static void registerType(PersistenceService *service = PersistenceService::instance());
    // The shared record, or nullptr while storage holds none.
    static VendorSettings *shared(PersistenceService *service = PersistenceService::instance());
    // The shared record; a default one, with the first preset wait times, is created, stored
    // and saved when there is none.
    static VendorSettings *loadOrCreate(PersistenceService *service = PersistenceService::instance());
    // Puts the shared record back and saves it.
    static bool save(PersistenceService *service = PersistenceService::instance());
    // The last save did not reach storage; changes since live in memory only.
    bool storageFailing() const { return _storageFailing; }
    // Where the record is stored (a folder), for messages about it.
    QString storageLocation() const { return _storageLocation; }

    // A preset wait time as the lists hold it: {value: minutes, label: "<n> minutes"}.
    static QVariantMap presetWaitTime(int minutes);

    QString userName() const { return _userName; }
    void setUserName(const QString &value);
    QString password() const { return _password; }
    void setPassword(const QString &value);
    QString appVersion() const { return _appVersion; }
    void setAppVersion(const QString &value);
    int orderSoundInterval() const { return _orderSoundInterval; }
    void setOrderSoundInterval(int value);
    int posIntegrationMode() const { return _posIntegrationMode; }
    void setPosIntegrationMode(int value);
    QString posIntegrationOutputDir() const { return _posIntegrationOutputDir; }
    void setPosIntegrationOutputDir(const QString &value);
    bool bringToFrontOnNewOrders() const { return _bringToFrontOnNewOrders; }
    void setBringToFrontOnNewOrders(bool value);
    bool sendToBackOnOrderAcceptReject() const { return _sendToBackOnOrderAcceptReject; }
    void setSendToBackOnOrderAcceptReject(bool value);
    QString vendorId() const { return _vendorId; }
    void setVendorId(const QString &value);
    int popupOnNewOrderMode() const { return _popupOnNewOrderMode; }
    void setPopupOnNewOrderMode(int value);
    int popupOnAcceptOrderMode() const { return _popupOnAcceptOrderMode; }
    void setPopupOnAcceptOrderMode(int value);
    int popupOnRejectOrderMode() const { return _popupOnRejectOrderMode; }
    void setPopupOnRejectOrderMode(int value);
    int globalWaitTimeMins() const { return _globalWaitTimeMins; }
    void setGlobalWaitTimeMins(int value);
    bool autoSignIn() const { return _autoSignIn; }
    void setAutoSignIn(bool value);
    bool doAutoSignIn() const { return _doAutoSignIn; }
    void setDoAutoSignIn(bool value);
    bool showReadyButton() const { return _showReadyButton; }
    void setShowReadyButton(bool value);
    QString posIntegrationReceiptTemplateFilename() const { return _posIntegrationReceiptTemplateFilename; }
    void setPosIntegrationReceiptTemplateFilename(const QString &value);
    QVariantList presetWaitTimes() const { return _presetWaitTimes; }
    void setPresetWaitTimes(const QVariantList &value);
    QStringList rejectReasons() const { return _rejectReasons; }
    void setRejectReasons(const QStringList &value);
    // While staff are signed in, the screen neither blanks nor locks and the machine does not
    // go to sleep.
    bool keepScreenOn() const { return _keepScreenOn; }
    void setKeepScreenOn(bool value);
    // The window fills the screen (a kiosk at the counter) and is never minimised.
    bool fullscreen() const { return _fullscreen; }
    void setFullscreen(bool value);
    // The receipt printer that prints every accepted order, beside the docket folder; empty
    // for none (PrinterAddress says what it may be).
    QString printerAddress() const { return _printerAddress; }
    void setPrinterAddress(const QString &value);
    int printerPaperWidth() const { return _printerPaperWidth; }
    void setPrinterPaperWidth(int value);
    int printerCopies() const { return _printerCopies; }
    void setPrinterCopies(int value);
    bool printerCut() const { return _printerCut; }
    void setPrinterCut(bool value);
    int printerCodePage() const { return _printerCodePage; }
    void setPrinterCodePage(int value);
    // How long a finished order stays in the live list before it moves to Done today, so that
    // a mistaken tap is still in sight. Held to DONE_GRACE_MINUTES_MAX.
    static constexpr int DONE_GRACE_MINUTES_MAX = 30;
    int doneGraceMinutes() const { return _doneGraceMinutes; }
    void setDoneGraceMinutes(int value);
    // The new-order alert's loudness in percent, 0 (muted) to 100 (the clip as recorded);
    // a value outside is held to the nearer end.
    int alertVolume() const { return _alertVolume; }
    void setAlertVolume(int value);

    // False while the password is still being read from the secure store.
    bool isLoaded() const { return _loaded; }

    QVariantMap toStored() const override;
    void fromStored(const QVariantMap &stored) override;
    void afterSave() override;

    // The secure store entry of an account in this settings profile.
    QString secretKey(const QString &userName) const;

signals:
    void userNameChanged();
    void passwordChanged();
    void appVersionChanged();
    void orderSoundIntervalChanged();
    void posIntegrationModeChanged();
    void posIntegrationOutputDirChanged();
    void bringToFrontOnNewOrdersChanged();
    void sendToBackOnOrderAcceptRejectChanged();
    void vendorIdChanged();
    void popupOnNewOrderModeChanged();
    void popupOnAcceptOrderModeChanged();
    void popupOnRejectOrderModeChanged();
    void globalWaitTimeMinsChanged();
    void autoSignInChanged();
    void doAutoSignInChanged();
    void showReadyButtonChanged();
    void posIntegrationReceiptTemplateFilenameChanged();
    void presetWaitTimesChanged();
    void rejectReasonsChanged();
    void keepScreenOnChanged();
    void fullscreenChanged();
    void printerAddressChanged();
    void printerPaperWidthChanged();
    void printerCopiesChanged();
    void printerCutChanged();
    void printerCodePageChanged();
    void doneGraceMinutesChanged();
    void alertVolumeChanged();
    void loadedChanged();
    void storageFailingChanged();

private:
    void readPassword();
    void setLoaded(bool loaded);
    void noteSaveOutcome(bool saved);

    QString _userName;
    QString _password;
    QString _appVersion;
    int _orderSoundInterval = 10000;
    int _posIntegrationMode = VENDOR_SETTINGS_POS_INTEGRATION_MODE_NONE;
    QString _posIntegrationOutputDir = QStringLiteral("");
    bool _bringToFrontOnNewOrders = true;
    bool _sendToBackOnOrderAcceptReject = true;
    QString _vendorId;
    int _popupOnNewOrderMode = 0;
    int _popupOnAcceptOrderMode = 1;
    int _popupOnRejectOrderMode = 1;
    int _globalWaitTimeMins = 0;
    bool _autoSignIn = false;
    bool _doAutoSignIn = false;
    bool _showReadyButton = true;
    QString _posIntegrationReceiptTemplateFilename = QStringLiteral("");
    QVariantList _presetWaitTimes;
    QStringList _rejectReasons;
    bool _keepScreenOn = true;
    bool _fullscreen = false;
    QString _printerAddress;
    int _printerPaperWidth = PRINTER_PAPER_80;
    int _printerCopies = 1;
    bool _printerCut = true;
    int _printerCodePage = PRINTER_CODE_PAGE_PC858;
    int _doneGraceMinutes = 2;
    int _alertVolume = 100;

    bool _loaded = true;
    bool _secretDirty = false; // the password or its account changed since the last write
    quint64 _readGeneration = 0; // ignores a read that a newer value overtook
    QString _storageLocation;
    bool _storageFailing = false;
};
