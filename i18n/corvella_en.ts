<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>DiagnosticsSection</name>
    <message numerus="yes">
        <location filename="../src/vendorclienttablet/components/DiagnosticsSection.qml" line="+25"/>
        <source>Copied, with the last %n log line(s).</source>
        <translation>
            <numerusform>Copied, with the last log line.</numerusform>
            <numerusform>Copied, with the last %n log lines.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>NewOrdersPill</name>
    <message numerus="yes">
        <location filename="../src/vendorclienttablet/components/NewOrdersPill.qml" line="+25"/>
        <source>◀ %n new order(s)</source>
        <translation>
            <numerusform>◀ %n new order</numerusform>
            <numerusform>◀ %n new orders</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+0"/>
        <source>▲ %n new order(s)</source>
        <translation>
            <numerusform>▲ %n new order</numerusform>
            <numerusform>▲ %n new orders</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>OrderDetailsMini</name>
    <message numerus="yes">
        <location filename="../src/vendorclienttablet/components/OrderDetailsMini.qml" line="+183"/>
        <source>(%n item(s))</source>
        <translation>
            <numerusform>(%n item)</numerusform>
            <numerusform>(%n items)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>OrderPresenter</name>
    <message numerus="yes">
        <location filename="../src/vendorclient/presenter/OrderPresenter.cpp" line="+909"/>
        <source>%n second(s)</source>
        <translation>
            <numerusform>%n second</numerusform>
            <numerusform>%n seconds</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <location line="+1"/>
        <location line="+1"/>
        <source>%n minute(s)</source>
        <translation>
            <numerusform>%n minute</numerusform>
            <numerusform>%n minutes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+0"/>
        <source>%n hour(s)</source>
        <translation>
            <numerusform>%n hour</numerusform>
            <numerusform>%n hours</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>OrderRenderer</name>
    <message numerus="yes">
        <location filename="../src/vendorclienttablet/renderer/OrderRenderer.qml" line="+205"/>
        <source>%n item(s)</source>
        <translation>
            <numerusform>%n item</numerusform>
            <numerusform>%n items</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PrintQueue</name>
    <message numerus="yes">
        <location filename="../src/vendorclient/service/PrintQueue.cpp" line="+163"/>
        <source>Printer offline: %n dockets waiting</source>
        <translation>
            <numerusform>Printer offline: %n docket waiting</numerusform>
            <numerusform>Printer offline: %n dockets waiting</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SignOutConfirmPopup</name>
    <message numerus="yes">
        <location filename="../src/vendorclienttablet/components/SignOutConfirmPopup.qml" line="+44"/>
        <source>%n new order(s) are waiting. If you sign out now, their alert stops and they expire unanswered.</source>
        <translation>
            <numerusform>%n new order is waiting. If you sign out now, its alert stops and it expires unanswered.</numerusform>
            <numerusform>%n new orders are waiting. If you sign out now, their alert stops and they expire unanswered.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+8"/>
        <source>%n cash top-up(s) wait for staff to confirm the cash. If you sign out now, they stay unconfirmed.</source>
        <translation>
            <numerusform>%n cash top-up waits for staff to confirm the cash. If you sign out now, it stays unconfirmed.</numerusform>
            <numerusform>%n cash top-ups wait for staff to confirm the cash. If you sign out now, they stay unconfirmed.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+7"/>
        <source>%n order action(s) have not reached Corvella yet. If you sign out now, they will be lost.</source>
        <translation>
            <numerusform>%n order action has not reached Corvella yet. If you sign out now, it will be lost.</numerusform>
            <numerusform>%n order actions have not reached Corvella yet. If you sign out now, they will be lost.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>StoredSettings</name>
    <message numerus="yes">
        <location filename="../src/vendorclienttablet/helpers/StoredSettings.cpp" line="+25"/>
        <source>Wait Time: %n min(s).</source>
        <translation>
            <numerusform>Wait Time: %n min.</numerusform>
            <numerusform>Wait Time: %n mins.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WaitTimeSlider</name>
    <message numerus="yes">
        <location filename="../src/vendorclienttablet/components/WaitTimeSlider.qml" line="+24"/>
        <source>%n min</source>
        <translation>
            <numerusform>%n min</numerusform>
            <numerusform>%n min</numerusform>
        </translation>
    </message>
</context>
</TS>
