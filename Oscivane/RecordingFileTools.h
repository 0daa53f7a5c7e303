#ifndef OSCIVANE_RECORDINGFILETOOLS_H
#define OSCIVANE_RECORDINGFILETOOLS_H

#include "AnalogChannel.h"
#include "DigitalChannel.h"
#include "IniKey.h"

#include <QList>
#include <QString>

class QSaveFile;

// Free helpers of the recording's writers, key and value interface and
// alternative readers.

// dir and name joined with "/"; no separator is added when dir is empty or
// already ends in one, so "D:/rec/" and "D:/rec" name the same file.
QString JoinDirAndName(const QString &dir, const QString &name);

// Whether name names a file inside a directory: not empty, no "/" or "\",
// not "." or "..". File names from outside (keys, arguments) must pass before
// they are joined to a directory.
bool IsPlainFileName(const QString &name);

// Where the base name of a file name ends: the position, in the upper-cased
// name, of the first occurrence beyond the first character of ".DAT",
// ".CFG", ".HDR" or ".INF", the last of these found deciding; -1 when none
// is found.
int CompanionSuffixAt(const QString &upperName);

// Commits a save file after flushing it: QSaveFile's commit writes what it
// still buffers itself without noticing a failure there, and would replace
// the target with a cut-off file. False (the target left as it was) when a
// write failed.
bool CommitSaveFile(QSaveFile &file);

// Copies source over target through a save file, which replaces the target
// only once the whole copy is written: a failed copy leaves an existing
// target as it was.
bool CopyFileReplacing(const QString &source, const QString &target);

// The last value of key in keys (keys compare exactly); empty when missing.
QString KeyValue(const QList<IniKey> &keys, const QString &key);

// Reads only the analog and status channel lines of the configuration file
// named by the keys "path" and "filename". False when a key is missing or
// empty, the name is not a plain file name, or the file cannot be opened.
bool ScanConfigChannels(const QList<IniKey> &keys, QList<AnalogChannel> &analogChannels,
                        QList<DigitalChannel> &digitalChannels);

// A channel selection file: line 1 "values per record,status channels per
// record", line 2 the analog channel numbers, line 3 (optional) the status
// channel numbers. False when the file cannot be opened or line 1 is short.
bool ReadChannelSelection(const QString &path, int &analogPerRecord, int &digitalPerRecord,
                          QList<int> &analogNumbers, QList<int> &digitalNumbers);

// text holds GB2312 bytes as Latin-1 characters; the GB2312 Roman numerals
// one to twelve (0xA2 0xF1 .. 0xA2 0xFC) become "I" .. "XII".
void ReplaceRomanNumerals(QString &text);

#endif
