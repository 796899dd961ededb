<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>RejectWithReasonPopup</name>
    <message>
        <source>Reject order</source>
        <translation>Bestellung ablehnen</translation>
    </message>
    <message>
        <source>Sold out</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
