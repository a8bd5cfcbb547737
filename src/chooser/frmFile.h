#pragma once
#include <QDialog>

// True after 選択 of a file (which is then gDocument.gTxtFilePath with its lines in gDocument.gTxtLines),
// False after ｷｬﾝｾﾙ. Kept between showings until one of the two runs again.
extern bool gFrmFileHaveSelected;

// The file chooser: question files, study history, export and printable copies. Loaded once, afterwards
// only hidden and shown again; the quiz window shows it through platform::ShowModal.
class frmFile : public QDialog {
    Q_OBJECT
public:
    static frmFile* Instance();

private:
    explicit frmFile(QWidget* pParent = nullptr);
};
