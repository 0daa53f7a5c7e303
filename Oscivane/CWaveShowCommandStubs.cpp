// Placeholder bodies of the frame commands until they are implemented.
#include "CWaveShow.h"

// Empty bodies satisfy the linker while leaving the recording, scroll bars and panes untouched, so
// they need no null check. CWaveShowCommands.cpp defines the same members, and a program may hold
// only one definition of each.
void CWaveShow::ZoomInX() {}
void CWaveShow::ZoomOutX() {}
void CWaveShow::ZoomFit() {}
void CWaveShow::WaveAmpIn() {}
void CWaveShow::WaveAmpOut() {}
void CWaveShow::TagsAmpIn() {}
void CWaveShow::TagsAmpOut() {}
void CWaveShow::WidenNameColumn() {}
void CWaveShow::NarrowNameColumn() {}
void CWaveShow::ResetScroll() {}
void CWaveShow::SetValueMode(int) {}
void CWaveShow::SetShowType(int) {}
// False is also what CWaveShowCommands.cpp returns when neither an analog nor a status channel is
// selected.
bool CWaveShow::SetChannelLine() { return false; }
bool CWaveShow::SetChannelColor() { return false; }
void CWaveShow::ToggleDgtPane() {}
void CWaveShow::ShowActiveDgtOnly() {}
void CWaveShow::HideDgtPane() {}
// Returns true for every argument, although nothing is stored.
bool CWaveShow::setAnalogAttr(int) { return true; }
bool CWaveShow::setDigitalAttr(int) { return true; }

// CWaveShowCommandSlots.cpp defines the members from here down too, so it cannot be linked
// together with these bodies.
void CWaveShow::OnAddLabel() {}
void CWaveShow::OnLabelList() {}
void CWaveShow::OnSetZoneStart() {}
void CWaveShow::OnSetZoneEnd() {}
void CWaveShow::OnCacelZone() {}
void CWaveShow::OnAnaAmpSingleIn() {}
void CWaveShow::OnAnaAmpSingleOut() {}
void CWaveShow::OnAnaAmpIn() {}
void CWaveShow::OnAnaAmpOut() {}
void CWaveShow::OnAnaAmpSet() {}
void CWaveShow::OnAnaAreaIn() {}
void CWaveShow::OnAnaAreaOut() {}
void CWaveShow::OnAnaColorSet() {}
void CWaveShow::OnAnaLineSet() {}
void CWaveShow::OnDgtColorSet() {}
void CWaveShow::OnDgtLineSet() {}
void CWaveShow::OnMoveStepLeft() {}
void CWaveShow::OnMoveStepRight() {}
void CWaveShow::OnHideWaveChannel() {}
void CWaveShow::OnHideTagChannel() {}
void CWaveShow::OnZoomSelected() {}
// The position is dropped, so compLineY keeps its value.
void CWaveShow::OnLineSliderMove(int) {}
void CWaveShow::OnResumeGroup() {}
