#ifndef OSCIVANE_CLBQCONFIGFILE_H
#define OSCIVANE_CLBQCONFIGFILE_H

#include <QList>
#include <QString>

class QDomElement;

// Records of the recorder's "DFRConfig" document (.AUX). Each member takes
// the attribute of the same name; the values carry no further meaning here.

struct DfrAnalog
{
    QString desc;
    int rec_chnl = 0;
    int typeid_ = 0; // attribute "typeid" (the plain name is a C++ keyword)
};

struct DfrBinary
{
    QString desc;
    int channel = 0;
    int relay_act = 0;
    int recd_cntr = 0;
};

struct DfrParameter
{
    QString desc;
    float value = 0.0f;
    QString unit;
};

struct DfrRelation
{
    int bay_no = 0;
};

struct DfrComponent
{
    QString type;
    QString name;
    int bay_no = 0;
    QList<DfrAnalog> analogs;
    QList<DfrBinary> binaries;
    QList<DfrRelation> relations;
    QList<DfrParameter> parameters;
};

// In-memory form of the "DFRConfig" XML document that a recorder stores as
// the .AUX companion of a recording. Load adds to what the object holds;
// ReadElement and WriteElement are virtual so that a derived class may
// replace the element handling.
class CLBQConfigFile
{
public:
    CLBQConfigFile();
    CLBQConfigFile(const CLBQConfigFile &other);
    // Copies type, the three counts and the components; errorText stays.
    CLBQConfigFile &operator=(const CLBQConfigFile &other);

    // Reads the document at path. False (object unchanged, reason in
    // errorText) when the file cannot be read or is not well-formed XML.
    virtual bool Load(const QString &path);
    // Writes the whole object as a document declared "GB2312", in the bytes
    // of Qt's codec of that name, which is GBK: GB2312 for the characters it
    // has, GBK for those only GBK has (such as the Euro sign). Through a
    // temporary file, so a failed write keeps the old file. False (reason
    // in errorText) when the file cannot be written.
    virtual bool Save(const QString &path);
    virtual void ReadElement(QDomElement *root);
    virtual void WriteElement(QDomElement *root) const;
    virtual ~CLBQConfigFile();

    QString type;
    int analog = 0;
    int binary = 0;
    int sample_rate = 0;
    QList<DfrComponent> components;

    // Reason of the last failed Load or Save.
    QString errorText;
};

#endif
