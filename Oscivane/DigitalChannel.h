#ifndef OSCIVANE_DIGITALCHANNEL_H
#define OSCIVANE_DIGITALCHANNEL_H

#include <QByteArray>
#include <QString>

// One status channel of a recording: the fields of its configuration line
// and one state byte (0 or 1) per sample.
struct DigitalChannel
{
    int number = 0;
    QString chId;
    QString phaseId;
    QString circuit;
    quint8 normalState = 0;
    QByteArray states;
    bool hasOne = false; // some state byte equals 1

    // hasOne := some byte of states is exactly 1.
    void UpdateHasOne();
    // Copies the configuration fields and empties the other's states.
    void CopyTo(DigitalChannel &other) const;
    void CopyRange(DigitalChannel &other, int from, int to) const;
    void Detach();
};

#endif
