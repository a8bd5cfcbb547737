#pragma once
#include <QString>

// Settings in force, their defaults/lower bounds and their upper bounds. The first five fields are the
// keys of the settings file; the metrics are measured from the page font.
struct SettingInfo {
    float FontSize = 0.0f;      // points
    int LineSpace = 0;          // extra pixels between lines
    int FormLeft = 0;           // quiz window left edge, pixels
    QString TextEditor;         // editor program
    bool bolDispLineNum = false;
    int PicWidthMin = 0;        // twips
    int PicHeight = 0;          // pixels
    int CharWidthHalf = 0;      // pixels: advance of a single-byte character
    int CharWidthFull = 0;      // pixels: maximum character width
    int CharHeight = 0;         // pixels
    int LinesPerPage = 0;
};

// The settings in force (with the measured metrics), their defaults and lower bounds, and their upper
// bounds. The quiz window fills and reads them; the settings file routines check against them.
extern SettingInfo gSetting;
extern SettingInfo gSettingDef;
extern SettingInfo gSettingMax;
