#include "CLineStatusShow.h"

#include "CComtradeFile.h"
#include "CWaveToolEnv.h"

#include <QPainter>

CLineStatusShow::CLineStatusShow(QWidget *parent) : QWidget(parent) {}

CLineStatusShow::~CLineStatusShow() = default;

bool CLineStatusShow::SetWaveData(CComtradeFile *rec)
{
    recording = rec;
    return true;
}

void CLineStatusShow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), CWaveToolEnv::Instance()->statusBackColor);
}
