<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AcceptWithTimePopup</name>
    <message>
        <location filename="../src/vendorclienttablet/components/AcceptWithTimePopup.qml" line="+19"/>
        <source>Accept order %1</source>
        <translation>Bestellung %1 annehmen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Accept order</source>
        <translation>Bestellung annehmen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>How long until it is ready?</source>
        <translation>Wie lange dauert es, bis sie fertig ist?</translation>
    </message>
</context>
<context>
    <name>ActionButton</name>
    <message>
        <location filename="../src/vendorclienttablet/components/ActionButton.qml" line="+41"/>
        <source>Accept</source>
        <translation>Annehmen</translation>
    </message>
</context>
<context>
    <name>AlertSoundSettings</name>
    <message>
        <location filename="../src/vendorclienttablet/components/AlertSoundSettings.qml" line="+18"/>
        <source>Repeat the new-order sound every (seconds)</source>
        <translation>Ton für neue Bestellungen wiederholen alle (Sekunden)</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Alert volume</source>
        <translation>Lautstärke des Signals</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Muted</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Play the alert</source>
        <translation>Signal abspielen</translation>
    </message>
</context>
<context>
    <name>CloseButton</name>
    <message>
        <location filename="../src/vendorclienttablet/components/CloseButton.qml" line="+19"/>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>DashboardView</name>
    <message>
        <location filename="../src/vendorclienttablet/view/DashboardView.qml" line="+143"/>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>The dashboard is available once the service has identified this outlet. Please sign in again later.</source>
        <translation>Das Dashboard ist verfügbar, sobald der Dienst diese Filiale erkannt hat. Bitte später erneut anmelden.</translation>
    </message>
</context>
<context>
    <name>DiagnosticsReport</name>
    <message>
        <location filename="../src/vendorclienttablet/helpers/DiagnosticsReport.cpp" line="+178"/>
        <source>the folder %1 cannot be found</source>
        <translation>Ordner %1 nicht gefunden</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>the archive library (libarchive) cannot be loaded</source>
        <translation>die Archivbibliothek (libarchive) kann nicht geladen werden</translation>
    </message>
</context>
<context>
    <name>DiagnosticsSection</name>
    <message numerus="yes">
        <location filename="../src/vendorclienttablet/components/DiagnosticsSection.qml" line="+25"/>
        <source>Copied, with the last %n log line(s).</source>
        <translation>
            <numerusform>Kopiert, mit der letzten Protokollzeile.</numerusform>
            <numerusform>Kopiert, mit den letzten %n Protokollzeilen.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Copied, without log lines.</source>
        <translation>Kopiert, ohne Protokollzeilen.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Saved %1</source>
        <translation>Gespeichert: %1</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Not saved: %1</source>
        <translation>Nicht gespeichert: %1</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Diagnostics</source>
        <translation>Diagnose</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Copy for support</source>
        <translation>Für die Hilfe kopieren</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Save archive…</source>
        <translation>Archiv speichern…</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Folder for the diagnostics archive</source>
        <translation>Ordner für das Diagnose-Archiv</translation>
    </message>
</context>
<context>
    <name>DocketFailureNotice</name>
    <message>
        <location filename="../src/vendorclient/presenter/DocketFailureNotice.cpp" line="+20"/>
        <source>Dockets not written: %1, last for order %2: %3</source>
        <translation>Bons nicht geschrieben: %1, zuletzt für Bestellung %2: %3</translation>
    </message>
</context>
<context>
    <name>DoneOrderPopup</name>
    <message>
        <location filename="../src/vendorclienttablet/components/DoneOrderPopup.qml" line="+44"/>
        <source>Order %1</source>
        <translation>Bestellung %1</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Customer</source>
        <translation>Kunde</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>late</source>
        <translation>verspätet</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Items</source>
        <translation>Artikel</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Received</source>
        <translation>Eingegangen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Answered</source>
        <translation>Beantwortet</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Ready</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>DoneOrdersModel</name>
    <message>
        <location filename="../src/vendorclient/presenter/DoneOrdersModel.cpp" line="+64"/>
        <source>In %1</source>
        <translation>Eingang %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Answered %1</source>
        <translation>Beantwortet %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Ready %1</source>
        <translation>Fertig %1</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Ready</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Rejected</source>
        <translation>Abgelehnt</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Expired</source>
        <translation>Abgelaufen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cash confirmed</source>
        <translation>Bar erhalten</translation>
    </message>
</context>
<context>
    <name>DoneTodayPresenter</name>
    <message>
        <location filename="../src/vendorclient/presenter/DoneTodayPresenter.cpp" line="+103"/>
        <location line="+8"/>
        <source>–</source>
        <translation>–</translation>
    </message>
    <message>
        <location line="-6"/>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 min %2 s</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1%</source>
        <translation>%1 %</translation>
    </message>
</context>
<context>
    <name>DoneTodayView</name>
    <message>
        <location filename="../src/vendorclienttablet/view/DoneTodayView.qml" line="+116"/>
        <source>Done today</source>
        <translation>Heute erledigt</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Search by number or name</source>
        <translation>Nach Nummer oder Name suchen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Search finished orders</source>
        <translation>Erledigte Bestellungen durchsuchen</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Accepted</source>
        <translation>Angenommen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Rejected</source>
        <translation>Abgelehnt</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Expired</source>
        <translation>Abgelaufen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Cash confirmed</source>
        <translation>Bar erhalten</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Median time to answer</source>
        <translation>Mittlere Zeit bis zur Antwort</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Answered within 30 s</source>
        <translation>Innerhalb von 30 s beantwortet</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Late</source>
        <translation>Verspätet</translation>
    </message>
    <message>
        <location line="+50"/>
        <source>Finished orders</source>
        <translation>Erledigte Bestellungen</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>No finished order matches</source>
        <translation>Keine erledigte Bestellung passt</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>No finished orders yet today</source>
        <translation>Heute noch keine erledigten Bestellungen</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Order %1, %2, %3</source>
        <translation>Bestellung %1, %2, %3</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>late</source>
        <translation>verspätet</translation>
    </message>
</context>
<context>
    <name>EditableList</name>
    <message>
        <location filename="../src/vendorclienttablet/components/EditableList.qml" line="+84"/>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+11"/>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Up</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Down</source>
        <translation>Runter</translation>
    </message>
</context>
<context>
    <name>LoginBanner</name>
    <message>
        <location filename="../src/vendorclienttablet/components/LoginBanner.qml" line="+24"/>
        <source>Orders at your counter</source>
        <translation>Bestellungen an Ihrer Theke</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Sign in with your outlet&apos;s account</source>
        <translation>Mit dem Konto Ihrer Filiale anmelden</translation>
    </message>
</context>
<context>
    <name>LoginView</name>
    <message>
        <location filename="../src/vendorclienttablet/view/LoginView.qml" line="+23"/>
        <source>Login unsuccessful. Please try again.</source>
        <translation>Anmeldung fehlgeschlagen. Bitte erneut versuchen.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>You need network access to log in.</source>
        <translation>Zum Anmelden wird eine Netzverbindung gebraucht.</translation>
    </message>
    <message>
        <location line="+160"/>
        <location line="+12"/>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>you@example.com</source>
        <translation>sie@beispiel.de</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+13"/>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Sign in</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <location filename="../src/vendorclienttablet/Main.qml" line="+16"/>
        <source>Corvella Vendor</source>
        <translation>Corvella Vendor</translation>
    </message>
</context>
<context>
    <name>MenuPopup</name>
    <message>
        <location filename="../src/vendorclienttablet/components/MenuPopup.qml" line="+25"/>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Dashboard</source>
        <translation>Dashboard</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Done today</source>
        <translation>Heute erledigt</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Reports</source>
        <translation>Berichte</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Log out</source>
        <translation>Abmelden</translation>
    </message>
</context>
<context>
    <name>NewOrderAlert</name>
    <message>
        <location filename="../src/vendorclient/control/NewOrderAlert.cpp" line="+35"/>
        <source>alert every %1 s</source>
        <translation>Signal alle %1 s</translation>
    </message>
    <message>
        <location filename="../src/vendorclient/control/NewOrderAlert.h" line="+24"/>
        <source>No sound output: connect a speaker or check the volume</source>
        <translation>Keine Tonausgabe: Lautsprecher anschließen oder Lautstärke prüfen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Alert muted</source>
        <translation>Signal stumm geschaltet</translation>
    </message>
</context>
<context>
    <name>NewOrderNotice</name>
    <message>
        <location filename="../src/vendorclienttablet/components/NewOrderNotice.qml" line="+53"/>
        <source>New order - back to orders</source>
        <translation>Neue Bestellung – zurück zu den Bestellungen</translation>
    </message>
</context>
<context>
    <name>NewOrdersPill</name>
    <message numerus="yes">
        <location filename="../src/vendorclienttablet/components/NewOrdersPill.qml" line="+25"/>
        <source>◀ %n new order(s)</source>
        <translation>
            <numerusform>◀ %n neue Bestellung</numerusform>
            <numerusform>◀ %n neue Bestellungen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+0"/>
        <source>▲ %n new order(s)</source>
        <translation>
            <numerusform>▲ %n neue Bestellung</numerusform>
            <numerusform>▲ %n neue Bestellungen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>OrderCounts</name>
    <message>
        <location filename="../src/vendorclienttablet/components/OrderCounts.qml" line="+14"/>
        <source>%1 new · %2 in the kitchen</source>
        <translation>%1 neu · %2 in der Küche</translation>
    </message>
</context>
<context>
    <name>OrderDetailsMini</name>
    <message numerus="yes">
        <location filename="../src/vendorclienttablet/components/OrderDetailsMini.qml" line="+179"/>
        <source>(%n item(s))</source>
        <translation>
            <numerusform>(%n Artikel)</numerusform>
            <numerusform>(%n Artikel)</numerusform>
        </translation>
    </message>
    <message>
        <location line="-71"/>
        <source>Order %1</source>
        <translation>Bestellung %1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Customer</source>
        <translation>Kunde</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Waiting</source>
        <translation>Wartet seit</translation>
    </message>
    <message>
        <location line="+109"/>
        <source>Accept</source>
        <translation>Annehmen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Accept order %1</source>
        <translation>Bestellung %1 annehmen</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Reject</source>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Reject order %1</source>
        <translation>Bestellung %1 ablehnen</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Ready</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Order %1 is ready</source>
        <translation>Bestellung %1 ist fertig</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Cash received</source>
        <translation>Bargeld erhalten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cash received for order %1</source>
        <translation>Bargeld für Bestellung %1 erhalten</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Reprint</source>
        <translation>Nachdrucken</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Print the docket of order %1 again</source>
        <translation>Bon der Bestellung %1 erneut drucken</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>No order selected.</source>
        <translation>Keine Bestellung ausgewählt.</translation>
    </message>
</context>
<context>
    <name>OrderDetailsPopup</name>
    <message>
        <location filename="../src/vendorclienttablet/components/OrderDetailsPopup.qml" line="+247"/>
        <source>Older</source>
        <translation>Ältere</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Show the older order</source>
        <translation>Ältere Bestellung zeigen</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Newer</source>
        <translation>Neuere</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Show the newer order</source>
        <translation>Neuere Bestellung zeigen</translation>
    </message>
</context>
<context>
    <name>OrderNote</name>
    <message>
        <location filename="../src/vendorclienttablet/components/OrderNote.qml" line="+27"/>
        <source>Allergy: %1</source>
        <translation>Allergie: %1</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Allergy</source>
        <translation>Allergie</translation>
    </message>
</context>
<context>
    <name>OrderPresenter</name>
    <message>
        <location filename="../src/vendorclienttablet/components/OrderDetailsMini.qml" line="-245"/>
        <location filename="../src/vendorclient/presenter/OrderPresenter.cpp" line="+234"/>
        <source>CASH TOP-UP REQUEST OF $%1</source>
        <translation>BARGELD-AUFLADUNG ÜBER $%1</translation>
    </message>
    <message>
        <location filename="../src/vendorclient/presenter/OrderPresenter.cpp" line="-73"/>
        <source>NOTE: %1</source>
        <translation>HINWEIS: %1</translation>
    </message>
    <message>
        <location line="+254"/>
        <source>Accepted, %1 min – waiting to send</source>
        <translation>Angenommen, %1 Min. – wartet auf Senden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Accepted – waiting to send</source>
        <translation>Angenommen – wartet auf Senden</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Rejected – waiting to send</source>
        <translation>Abgelehnt – wartet auf Senden</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Ready – waiting to send</source>
        <translation>Fertig – wartet auf Senden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cash received – waiting to send</source>
        <translation>Bargeld erhalten – wartet auf Senden</translation>
    </message>
    <message>
        <location line="+293"/>
        <source>Accepted just now</source>
        <translation>Gerade angenommen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Accepted %1 min ago</source>
        <translation>Vor %1 Min. angenommen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Late ~%1 min</source>
        <translation>~%1 Min. zu spät</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Late %1 min</source>
        <translation>%1 Min. zu spät</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ready by ~%1 · %2 min</source>
        <translation>Fertig bis ~%1 · %2 Min.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Ready by %1 · %2 min</source>
        <translation>Fertig bis %1 · %2 Min.</translation>
    </message>
    <message>
        <location line="+148"/>
        <source>PENDING</source>
        <translation>OFFEN</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>TOPUP-PENDING</source>
        <translation>AUFLADUNG OFFEN</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>ACCEPTED</source>
        <translation>ANGENOMMEN</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>READY</source>
        <translation>FERTIG</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>REJECTED</source>
        <translation>ABGELEHNT</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>REJECTED-TIMEOUT</source>
        <translation>ABGELAUFEN</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>TIMEOUT</source>
        <translation>ABGELAUFEN</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>PAYMENT-RECEIVED</source>
        <translation>BEZAHLT</translation>
    </message>
    <message numerus="yes">
        <location line="+30"/>
        <source>%n second(s)</source>
        <translation>
            <numerusform>%n Sekunde</numerusform>
            <numerusform>%n Sekunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <location line="+1"/>
        <location line="+1"/>
        <source>%n minute(s)</source>
        <translation>
            <numerusform>%n Minute</numerusform>
            <numerusform>%n Minuten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+0"/>
        <source>%n hour(s)</source>
        <translation>
            <numerusform>%n Stunde</numerusform>
            <numerusform>%n Stunden</numerusform>
        </translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Order %1</source>
        <translation>Bestellung %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>waiting %1</source>
        <translation>wartet seit %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>new</source>
        <translation>neu</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>waiting long</source>
        <translation>wartet lange</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>urgent</source>
        <translation>dringend</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>cash top-up</source>
        <translation>Bargeld-Aufladung</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>accepted</source>
        <translation>angenommen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ready</source>
        <translation>fertig</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>rejected</source>
        <translation>abgelehnt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>timed out</source>
        <translation>abgelaufen</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Allergy: %1</source>
        <translation>Allergie: %1</translation>
    </message>
</context>
<context>
    <name>OrderPreviewItemRenderer</name>
    <message>
        <location filename="../src/vendorclienttablet/renderer/OrderPreviewItemRenderer.qml" line="+146"/>
        <source>ORDER</source>
        <translation>BESTELLUNG</translation>
    </message>
    <message>
        <location line="+143"/>
        <source>Accept</source>
        <translation>Annehmen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Accept order %1</source>
        <translation>Bestellung %1 annehmen</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Reject</source>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Reject order %1</source>
        <translation>Bestellung %1 ablehnen</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Cash received</source>
        <translation>Bargeld erhalten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cash received for order %1</source>
        <translation>Bargeld für Bestellung %1 erhalten</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Ready</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Order %1 is ready</source>
        <translation>Bestellung %1 ist fertig</translation>
    </message>
</context>
<context>
    <name>OrderRenderer</name>
    <message numerus="yes">
        <location filename="../src/vendorclienttablet/renderer/OrderRenderer.qml" line="+206"/>
        <source>%n item(s)</source>
        <translation>
            <numerusform>%n Artikel</numerusform>
            <numerusform>%n Artikel</numerusform>
        </translation>
    </message>
    <message>
        <location line="+83"/>
        <source>accept</source>
        <translation>annehmen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Accept order %1</source>
        <translation>Bestellung %1 annehmen</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>reject</source>
        <translation>ablehnen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Reject order %1</source>
        <translation>Bestellung %1 ablehnen</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>cash received</source>
        <translation>Bargeld erhalten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cash received for order %1</source>
        <translation>Bargeld für Bestellung %1 erhalten</translation>
    </message>
</context>
<context>
    <name>OrdersList</name>
    <message>
        <location filename="../src/vendorclienttablet/components/OrdersList.qml" line="+166"/>
        <source>Order</source>
        <translation>Bestellung</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Orders, newest first</source>
        <translation>Bestellungen, neueste zuerst</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Customer and items</source>
        <translation>Kunde und Artikel</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Waiting</source>
        <translation>Wartet seit</translation>
    </message>
    <message>
        <location line="-8"/>
        <source>Newest first</source>
        <translation>Neueste zuerst</translation>
    </message>
    <message>
        <location line="+77"/>
        <source>No orders yet. New orders show up here.</source>
        <translation>Noch keine Bestellungen. Neue Bestellungen erscheinen hier.</translation>
    </message>
</context>
<context>
    <name>OrdersListMini</name>
    <message>
        <location filename="../src/vendorclienttablet/components/OrdersListMini.qml" line="+106"/>
        <source>No orders yet.</source>
        <translation>Noch keine Bestellungen.</translation>
    </message>
</context>
<context>
    <name>OrdersTopBar</name>
    <message>
        <location filename="../src/vendorclienttablet/components/OrdersTopBar.qml" line="+73"/>
        <source>Done today: %1</source>
        <translation>Heute erledigt: %1</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Dashboard</source>
        <translation>Dashboard</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Reports</source>
        <translation>Berichte</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Support</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Sign out</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+1"/>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
</context>
<context>
    <name>OrdersView</name>
    <message>
        <location filename="../src/vendorclienttablet/view/OrdersView.qml" line="+26"/>
        <source>Unable to connect to Corvella.  Please check your internet connection.</source>
        <translation>Keine Verbindung zu Corvella.  Bitte die Internetverbindung prüfen.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Not Connected</source>
        <translation>Nicht verbunden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Corvella refused this account. Orders can&apos;t come in: sign out and sign in again.</source>
        <translation>Corvella hat dieses Konto abgelehnt. Es kommen keine Bestellungen an: abmelden und neu anmelden.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Connection lost. Retrying by itself; new orders and actions wait until it&apos;s back.</source>
        <translation>Verbindung verloren. Sie wird von selbst wieder aufgebaut; neue Bestellungen und Aktionen warten so lange.</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Connecting to Corvella…</source>
        <translation>Verbinde mit Corvella…</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>New order: %1</source>
        <translation>Neue Bestellung: %1</translation>
    </message>
</context>
<context>
    <name>PrintQueue</name>
    <message>
        <location filename="../src/vendorclient/service/PrintQueue.cpp" line="+95"/>
        <source>Docket for order %1 not printed: it waited more than 2 hours</source>
        <translation>Bon der Bestellung %1 nicht gedruckt: er wartete länger als 2 Stunden</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>The printer took the test page.</source>
        <translation>Der Drucker hat die Testseite angenommen.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The printer did not take the test page: %1</source>
        <translation>Der Drucker hat die Testseite nicht angenommen: %1</translation>
    </message>
    <message numerus="yes">
        <location line="+30"/>
        <source>Printer offline: %n dockets waiting</source>
        <translation>
            <numerusform>Drucker offline: %n Bon wartet</numerusform>
            <numerusform>Drucker offline: %n Bons warten</numerusform>
        </translation>
    </message>
    <message>
        <location line="+21"/>
        <source>No printer is set.</source>
        <translation>Kein Drucker eingestellt.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Test print</source>
        <translation>Testdruck</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Corvella vendor client</source>
        <translation>Corvella-Händler-Client</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The printer did not take the test page within 5 seconds.</source>
        <translation>Der Drucker hat die Testseite nicht innerhalb von 5 Sekunden angenommen.</translation>
    </message>
</context>
<context>
    <name>PrinterSection</name>
    <message>
        <location filename="../src/vendorclienttablet/components/PrinterSection.qml" line="+44"/>
        <source>Receipt printer</source>
        <translation>Bondrucker</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>tcp://192.168.1.50 or file:///dev/usb/lp0 (empty: none)</source>
        <translation>tcp://192.168.1.50 oder file:///dev/usb/lp0 (leer: keiner)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Receipt printer address</source>
        <translation>Adresse des Bondruckers</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Paper width</source>
        <translation>Papierbreite</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>58 mm</source>
        <translation>58 mm</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>80 mm</source>
        <translation>80 mm</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Copies of each docket</source>
        <translation>Exemplare je Bon</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Test print</source>
        <translation>Testdruck</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Printing…</source>
        <translation>Wird gedruckt …</translation>
    </message>
</context>
<context>
    <name>RejectWithReasonPopup</name>
    <message>
        <location filename="../src/vendorclienttablet/components/RejectWithReasonPopup.qml" line="+32"/>
        <source>Reject order %1</source>
        <translation>Bestellung %1 ablehnen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Reject order</source>
        <translation>Bestellung ablehnen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Why can&apos;t you make it?</source>
        <translation>Warum geht es nicht?</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>No reasons are set up. Add them in Settings.</source>
        <translation>Keine Gründe eingerichtet. Bitte in den Einstellungen anlegen.</translation>
    </message>
</context>
<context>
    <name>ReportsBackButton</name>
    <message>
        <location filename="../src/vendorclienttablet/components/ReportsBackButton.qml" line="+6"/>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>ReportsList</name>
    <message>
        <location filename="../src/vendorclienttablet/components/ReportsList.qml" line="+62"/>
        <source>Product</source>
        <translation>Artikel</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Quantity</source>
        <translation>Menge</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Value</source>
        <translation>Umsatz</translation>
    </message>
</context>
<context>
    <name>ReportsPhoneHeader</name>
    <message>
        <location filename="../src/vendorclienttablet/components/ReportsPhoneHeader.qml" line="+56"/>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Yesterday</source>
        <translation>Gestern</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Since payment</source>
        <translation>Seit Auszahlung</translation>
    </message>
</context>
<context>
    <name>ReportsView</name>
    <message>
        <location filename="../src/vendorclienttablet/view/ReportsView.qml" line="+197"/>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Yesterday</source>
        <translation>Gestern</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Since last payment</source>
        <translation>Seit der letzten Auszahlung</translation>
    </message>
</context>
<context>
    <name>ScreenKeeper</name>
    <message>
        <location filename="../src/vendorclient/control/ScreenKeeper.h" line="+18"/>
        <source>The screen may turn off by itself</source>
        <translation>Der Bildschirm kann sich von selbst ausschalten</translation>
    </message>
</context>
<context>
    <name>ServiceStatusNotices</name>
    <message>
        <location filename="../src/vendorclient/control/ServiceStatusNotices.h" line="+17"/>
        <source>Outlet closed: checking every minute</source>
        <translation>Filiale geschlossen: Prüfung jede Minute</translation>
    </message>
</context>
<context>
    <name>SettingsEditor</name>
    <message>
        <location filename="../src/vendorclienttablet/helpers/SettingsEditor.cpp" line="+76"/>
        <source>Out of stock</source>
        <translation>Nicht vorrätig</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Sold out of food item, please re-order</source>
        <translation>Artikel ausverkauft, bitte neu bestellen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Breakfast has finished for the day</source>
        <translation>Frühstück ist für heute vorbei</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Not a printer address: write tcp://HOST[:PORT] for a network printer or file:///dev/usb/lp0 for a USB one.</source>
        <translation>Keine Druckeradresse: tcp://HOST[:PORT] für einen Netzwerkdrucker oder file:///dev/usb/lp0 für einen USB-Drucker eingeben.</translation>
    </message>
</context>
<context>
    <name>SettingsHeader</name>
    <message>
        <location filename="../src/vendorclienttablet/components/SettingsHeader.qml" line="+16"/>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <location filename="../src/vendorclienttablet/view/SettingsView.qml" line="+13"/>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location line="+139"/>
        <source>Show order details by themselves</source>
        <translation>Bestelldetails von selbst zeigen</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Never</source>
        <translation>Nie</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>When an order is selected</source>
        <translation>Wenn eine Bestellung gewählt wird</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Also when new orders arrive</source>
        <translation>Auch bei neuen Bestellungen</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>When accepting an order</source>
        <translation>Beim Annehmen einer Bestellung</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Accept without a time</source>
        <translation>Ohne Zeit annehmen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Use the global wait time</source>
        <translation>Allgemeine Wartezeit nehmen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Ask for a wait time</source>
        <translation>Nach der Wartezeit fragen</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>When rejecting an order</source>
        <translation>Beim Ablehnen einer Bestellung</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Reject without a reason</source>
        <translation>Ohne Grund ablehnen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Ask for a reason</source>
        <translation>Nach dem Grund fragen</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Keep finished orders in the list for (minutes)</source>
        <translation>Erledigte Bestellungen in der Liste lassen (Minuten)</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Point-of-sale integration</source>
        <translation>Kassenanbindung</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Write dockets (IMPOS)</source>
        <translation>Bons schreiben (IMPOS)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>NUPOS</source>
        <translation>NUPOS</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Show a ready button on accepted orders</source>
        <translation>Fertig-Taste bei angenommenen Bestellungen zeigen</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Preset wait times (minutes)</source>
        <translation>Vorgegebene Wartezeiten (Minuten)</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>New preset wait time in minutes</source>
        <translation>Neue vorgegebene Wartezeit in Minuten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Minutes</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Add the wait time</source>
        <translation>Wartezeit hinzufügen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Delete the selected wait time</source>
        <translation>Gewählte Wartezeit löschen</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Reject reasons</source>
        <translation>Ablehnungsgründe</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>New reject reason</source>
        <translation>Neuer Ablehnungsgrund</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Reason</source>
        <translation>Grund</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Add the reject reason</source>
        <translation>Ablehnungsgrund hinzufügen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Delete the selected reject reason</source>
        <translation>Gewählten Ablehnungsgrund löschen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Move the selected reject reason up</source>
        <translation>Gewählten Ablehnungsgrund nach oben</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Move the selected reject reason down</source>
        <translation>Gewählten Ablehnungsgrund nach unten</translation>
    </message>
</context>
<context>
    <name>ShortcutList</name>
    <message>
        <location filename="../src/vendorclienttablet/components/ShortcutList.qml" line="+12"/>
        <source>Tab, Shift+Tab</source>
        <comment>key names</comment>
        <translation>Tab, Umschalt+Tab</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Move to the next or the previous control</source>
        <translation>Zum nächsten oder vorigen Bedienelement</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Up, Down</source>
        <comment>key names</comment>
        <translation>Pfeil hoch, Pfeil runter</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Choose an order in the list</source>
        <translation>Eine Bestellung in der Liste wählen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Enter</source>
        <comment>key name</comment>
        <translation>Eingabe</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Show the chosen order&apos;s details</source>
        <translation>Details der gewählten Bestellung zeigen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>A</source>
        <comment>key name</comment>
        <translation>A</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Accept the chosen order</source>
        <translation>Die gewählte Bestellung annehmen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>R</source>
        <comment>key name</comment>
        <translation>R</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Reject the chosen order</source>
        <translation>Die gewählte Bestellung ablehnen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Escape</source>
        <comment>key name</comment>
        <translation>Esc</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Close the pop-up</source>
        <translation>Das Fenster schließen</translation>
    </message>
</context>
<context>
    <name>SignOutConfirmPopup</name>
    <message>
        <location filename="../src/vendorclienttablet/components/SignOutConfirmPopup.qml" line="+44"/>
        <source>No new order is waiting.</source>
        <translation>Keine neue Bestellung wartet.</translation>
    </message>
    <message numerus="yes">
        <location line="+0"/>
        <source>%n new order(s) are waiting. If you sign out now, their alert stops and they expire unanswered.</source>
        <translation>
            <numerusform>%n neue Bestellung wartet. Wenn Sie sich jetzt abmelden, verstummt ihr Signal und sie läuft unbeantwortet ab.</numerusform>
            <numerusform>%n neue Bestellungen warten. Wenn Sie sich jetzt abmelden, verstummt ihr Signal und sie laufen unbeantwortet ab.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+8"/>
        <source>%n cash top-up(s) wait for staff to confirm the cash. If you sign out now, they stay unconfirmed.</source>
        <translation>
            <numerusform>%n Bargeld-Aufladung wartet darauf, dass jemand das Bargeld bestätigt. Wenn Sie sich jetzt abmelden, bleibt sie unbestätigt.</numerusform>
            <numerusform>%n Bargeld-Aufladungen warten darauf, dass jemand das Bargeld bestätigt. Wenn Sie sich jetzt abmelden, bleiben sie unbestätigt.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+7"/>
        <source>No order action is waiting to reach Corvella.</source>
        <translation>Keine Bestellaktion wartet darauf, Corvella zu erreichen.</translation>
    </message>
    <message numerus="yes">
        <location line="+0"/>
        <source>%n order action(s) have not reached Corvella yet. If you sign out now, they will be lost.</source>
        <translation>
            <numerusform>%n Aktion ist noch nicht bei Corvella angekommen. Wenn Sie sich jetzt abmelden, geht sie verloren.</numerusform>
            <numerusform>%n Aktionen sind noch nicht bei Corvella angekommen. Wenn Sie sich jetzt abmelden, gehen sie verloren.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Stay signed in</source>
        <translation>Angemeldet bleiben</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Sign out anyway</source>
        <translation>Trotzdem abmelden</translation>
    </message>
</context>
<context>
    <name>StatusArea</name>
    <message>
        <location filename="../src/vendorclienttablet/components/StatusArea.qml" line="+99"/>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Open the settings: %1</source>
        <translation>Einstellungen öffnen: %1</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Close this notice</source>
        <translation>Diesen Hinweis schließen</translation>
    </message>
</context>
<context>
    <name>StoredSettings</name>
    <message>
        <location filename="../src/vendorclienttablet/helpers/StoredSettings.cpp" line="+24"/>
        <source>Wait Time: ASAP</source>
        <translation>Wartezeit: sofort</translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>Wait Time: %n min(s).</source>
        <translation>
            <numerusform>Wartezeit: %n Min.</numerusform>
            <numerusform>Wartezeit: %n Min.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+26"/>
        <source>%1 minutes (current default).</source>
        <translation>%1 Minuten (aktuelle Vorgabe).</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ASAP</source>
        <translation>Sofort</translation>
    </message>
</context>
<context>
    <name>SupportInfo</name>
    <message>
        <location filename="../src/vendorclienttablet/helpers/SupportInfo.cpp" line="+38"/>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
</context>
<context>
    <name>SupportPopup</name>
    <message>
        <location filename="../src/vendorclienttablet/components/SupportPopup.qml" line="+98"/>
        <source>Hide keyboard shortcuts</source>
        <translation>Tastenkürzel ausblenden</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Keyboard shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Hide diagnostics</source>
        <translation>Diagnose ausblenden</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Diagnostics</source>
        <translation>Diagnose</translation>
    </message>
</context>
<context>
    <name>TabletAppController</name>
    <message>
        <location filename="../src/vendorclient/control/TabletAppController.cpp" line="+48"/>
        <source>accepted</source>
        <translation>angenommen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>rejected</source>
        <translation>abgelehnt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>marked ready</source>
        <translation>als fertig gemeldet</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>confirmed as paid</source>
        <translation>als bezahlt bestätigt</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>it had timed out</source>
        <translation>sie war abgelaufen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>it had been rejected</source>
        <translation>sie war abgelehnt worden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>it had been accepted</source>
        <translation>sie war angenommen worden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>it had been marked ready</source>
        <translation>sie war als fertig gemeldet worden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>its payment had been received</source>
        <translation>ihre Zahlung war eingegangen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Order %1 was not %2: %3</source>
        <translation>Bestellung %1 wurde nicht %2: %3</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>updated</source>
        <translation>aktualisiert</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>it is %1</source>
        <translation>sie ist %1</translation>
    </message>
    <message>
        <location line="+50"/>
        <source>Actions are not protected against a restart: the action journal cannot be written.</source>
        <translation>Aktionen sind bei einem Neustart nicht geschützt: Das Aktionsprotokoll kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <location line="+405"/>
        <source>; its docket %1 was written already</source>
        <translation>; sein Bon %1 wurde bereits geschrieben</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Settings cannot be saved in %1: changes are lost when the client closes</source>
        <translation>Einstellungen können nicht in %1 gespeichert werden: Änderungen gehen beim Beenden verloren</translation>
    </message>
</context>
<context>
    <name>VendorSettings</name>
    <message>
        <location filename="../src/vendorclient/settings/VendorSettings.cpp" line="+94"/>
        <source>%1 minutes</source>
        <translation>%1 Minuten</translation>
    </message>
</context>
<context>
    <name>WaitTimeSlider</name>
    <message>
        <location filename="../src/vendorclienttablet/components/WaitTimeSlider.qml" line="+20"/>
        <source>Global wait time: %1</source>
        <translation>Allgemeine Wartezeit: %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>ASAP</source>
        <translation>Sofort</translation>
    </message>
    <message numerus="yes">
        <location line="+0"/>
        <source>%n min</source>
        <translation>
            <numerusform>%n Min.</numerusform>
            <numerusform>%n Min.</numerusform>
        </translation>
    </message>
</context>
</TS>
