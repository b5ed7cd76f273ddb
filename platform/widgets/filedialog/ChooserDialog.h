#pragma once

#include "widgets/filedialog/DialogChoice.h"

#include <QFileDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class ApplicationListModel;
class QCheckBox;
class QPushButton;
class QTreeView;

// Qt's file dialog (its own widgets, never the desktop's) with the installed
// applications beside the file system.
//
// OfferApplications adds an entry to "Files of type". While it is selected
// the installed applications (ApplicationListModel, read when the entry is
// first selected) stand in place of the file list, the one the dialog
// opens on, or the subject's default application, selected; the controls
// that mean nothing for applications are disabled: "Look in" and its
// buttons, the places at the left, the file name and "Run in a terminal".
// Open (the button, Enter, a double click) then chooses the selected
// application, and is enabled only while one is selected. Choosing another
// entry brings the files back as they were.
//
// OfferTerminal adds the check box "&Run in a terminal" below the file
// types: a file opened while it is checked is a program to be run in a
// terminal.
class ChooserDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit ChooserDialog(QWidget* parent);
    ~ChooserDialog() override;

    // Appends the entry `name` to the name filters set so far; `scheme` and
    // `categories` order the applications (ApplicationListModel). Once.
    void OfferApplications(const QString& name, const QString& scheme, const QStringList& categories);
    // Once.
    void OfferTerminal();

    [[nodiscard]] bool ShowsApplications() const { return shown_; }
    // Once the dialog was accepted: the application chosen, or the first
    // selected file and whether "Run in a terminal" was checked. Nothing
    // otherwise.
    [[nodiscard]] std::optional<DialogChoice> Choice() const;

    void accept() override;
    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildApplicationsView();
    void ShowApplications(bool show);
    void LoadApplications();
    void Hold();
    void Release();
    void Apply();
    [[nodiscard]] int SelectedApplication() const;  // its row, or -1
    [[nodiscard]] QPushButton* OpenButton() const;

    QString scheme_;
    QStringList categories_;
    int applicationsEntry_ = -1;  // its index among the file types
    QTreeView* applications_ = nullptr;
    ApplicationListModel* model_ = nullptr;
    QWidget* filesPage_ = nullptr;  // the page of the file list the applications stand in for
    QCheckBox* terminal_ = nullptr;
    // The controls the applications decide while they are shown (Open and
    // those that mean nothing for them), each with the state the files would
    // give it: Qt's latest.
    struct Held {
        QPointer<QWidget> control;
        bool filesEnabled = true;
    };
    std::vector<Held> held_;
    bool adjusting_ = false;  // the controls held are being set by us, not by Qt
    std::optional<QString> chosenApplication_;
    bool shown_ = false;
};
