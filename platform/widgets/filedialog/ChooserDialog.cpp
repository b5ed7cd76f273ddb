#include "widgets/filedialog/ChooserDialog.h"

#include "widgets/filedialog/ApplicationListModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Qt's names for the controls of its dialog that choose or name a file.
const char* const FileControls[] = {"lookInLabel",    "lookInCombo",    "backButton",       "forwardButton",
                                    "toParentButton", "newFolderButton", "listModeButton", "detailModeButton",
                                    "sidebar",        "fileNameLabel",  "fileNameEdit"};

}  // namespace

ChooserDialog::ChooserDialog(QWidget* parent) : QFileDialog(parent) {}

ChooserDialog::~ChooserDialog() = default;

void ChooserDialog::OfferApplications(const QString& name, const QString& scheme, const QStringList& categories)
{
    if (applications_ || name.isEmpty())
        return;
    scheme_ = scheme;
    categories_ = categories;
    setNameFilters(nameFilters() << name);
    applicationsEntry_ = static_cast<int>(nameFilters().size()) - 1;
    BuildApplicationsView();
    auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (types)
        connect(types, &QComboBox::currentIndexChanged, this,
                [this](int index) { ShowApplications(index == applicationsEntry_); });
}

void ChooserDialog::OfferTerminal()
{
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (terminal_ || !grid)
        return;
    // Where the classic dialog keeps its read-only box: below the file types.
    terminal_ = new QCheckBox(tr("&Run in a terminal"), this);
    terminal_->setObjectName(QStringLiteral("terminalBox"));
    grid->addWidget(terminal_, grid->rowCount(), 1);
    if (QWidget* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        setTabOrder(types, terminal_);
}

// A page of the dialog's stack of file views, beside the list and the
// details.
void ChooserDialog::BuildApplicationsView()
{
    auto* stack = findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    if (!stack)
        return;
    auto* page = new QWidget(stack);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    applications_ = new QTreeView(page);
    applications_->setObjectName(QStringLiteral("applicationView"));
    applications_->setAccessibleName(tr("Applications"));
    applications_->setRootIsDecorated(false);
    applications_->setItemsExpandable(false);
    // One row's height serves for all, so that a view of many rows asks only
    // for what it paints.
    applications_->setUniformRowHeights(true);
    applications_->setAllColumnsShowFocus(true);
    applications_->setSelectionMode(QAbstractItemView::SingleSelection);
    applications_->setSelectionBehavior(QAbstractItemView::SelectRows);
    applications_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    applications_->header()->setSectionsMovable(false);
    column->addWidget(applications_);
    stack->addWidget(page);
    if (QWidget* files = findChild<QTreeView*>(QStringLiteral("treeView")))
        setTabOrder(files, applications_);
    connect(applications_, &QAbstractItemView::activated, this, [this] { accept(); });
}

void ChooserDialog::ShowApplications(bool show)
{
    auto* stack = findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    if (show == shown_ || !applications_ || !stack)
        return;
    if (show) {
        LoadApplications();
        filesPage_ = stack->currentWidget();
        stack->setCurrentWidget(applications_->parentWidget());
        Hold();
    } else {
        stack->setCurrentWidget(filesPage_);
        Release();
    }
}

void ChooserDialog::LoadApplications()
{
    if (model_)
        return;
    model_ = new ApplicationListModel(scheme_, categories_, this);
    applications_->setModel(model_);
    // The names as wide as the file names are, the IDs in the rest.
    if (const auto* files = findChild<QTreeView*>(QStringLiteral("treeView")))
        applications_->header()->resizeSection(ApplicationListModel::NameColumn, files->header()->sectionSize(0));
    connect(applications_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ChooserDialog::Apply);
    if (model_->rowCount() > 0)
        applications_->setCurrentIndex(model_->index(0, ApplicationListModel::NameColumn));
}

// Qt's dialog keeps setting its controls as the files go (a folder read, a
// name typed); while the applications are shown, each change is noted for
// later and overruled.
void ChooserDialog::Hold()
{
    if (held_.empty()) {
        std::vector<QWidget*> controls{OpenButton(), terminal_};
        for (const char* name : FileControls)
            controls.push_back(findChild<QWidget*>(QLatin1String(name)));
        for (QWidget* control : controls) {
            if (!control)
                continue;
            held_.push_back({control, control->isEnabled()});
            control->installEventFilter(this);
        }
    }
    for (Held& held : held_)
        held.filesEnabled = held.control && held.control->isEnabled();
    shown_ = true;
    Apply();
}

void ChooserDialog::Release()
{
    shown_ = false;
    adjusting_ = true;
    for (const Held& held : held_) {
        if (held.control)
            held.control->setEnabled(held.filesEnabled);
    }
    adjusting_ = false;
    // Qt's dialog works out its Open button again from the name in the box,
    // as when it is typed.
    auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name && !name->text().isEmpty()) {
        const QString text = name->text();
        {
            const QSignalBlocker quiet(name);
            name->clear();
        }
        name->setText(text);
    }
}

// While the applications are shown, Open is enabled while one is selected,
// and the other controls held are disabled.
void ChooserDialog::Apply()
{
    if (!shown_)
        return;
    QPushButton* const open = OpenButton();
    const bool chosen = SelectedApplication() >= 0;
    adjusting_ = true;
    for (const Held& held : held_) {
        if (held.control)
            held.control->setEnabled(held.control == open && chosen);
    }
    adjusting_ = false;
}

int ChooserDialog::SelectedApplication() const
{
    if (!model_ || !applications_->selectionModel())
        return -1;
    const QModelIndexList rows = applications_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QPushButton* ChooserDialog::OpenButton() const
{
    const auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    return buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
}

bool ChooserDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && shown_ && !adjusting_) {
        for (Held& held : held_) {
            if (held.control == watched)
                held.filesEnabled = held.control->isEnabled();
        }
        Apply();
    }
    return QFileDialog::eventFilter(watched, event);
}

void ChooserDialog::accept()
{
    if (!shown_) {
        chosenApplication_.reset();
        QFileDialog::accept();
        return;
    }
    const int row = SelectedApplication();
    if (row < 0)
        return;
    chosenApplication_ = model_->Id(row);
    QDialog::accept();
}

void ChooserDialog::setVisible(bool visible)
{
    QFileDialog::setVisible(visible);
    // Qt gives the file name the focus, which means nothing for applications.
    if (visible && shown_)
        applications_->setFocus();
}

std::optional<DialogChoice> ChooserDialog::Choice() const
{
    if (result() != Accepted)
        return std::nullopt;
    if (chosenApplication_)
        return DialogChoice{*chosenApplication_, false};
    const QStringList files = selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return DialogChoice{files.first(), terminal_ && terminal_->isChecked()};
}
