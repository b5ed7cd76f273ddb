#include "widgets/filedialog/OpenFileForm.h"

#include "widgets/filedialog/ChooserDialog.h"
#include "widgets/filedialog/ExecutableFilterModel.h"
#include "widgets/look/WindowsLook.h"

#include "desktop/DesktopFileId.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeDatabase>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The columns of the file system model, as the detailed list shows them.
enum Column { NameColumn, SizeColumn, TypeColumn, DateColumn };

// Sizes as the list writes them, the widest of each unit.
QStringList SizeSamples()
{
    const QLocale locale = QLocale::system();
    QStringList samples{locale.formattedDataSize(1023)};
    for (qint64 unit = 1024; unit <= Q_INT64_C(1) << 40; unit *= 1024)
        samples.append(locale.formattedDataSize(unit * 1023 + unit * 99 / 100));
    return samples;
}

// What a program folder usually holds.
QStringList TypeSamples()
{
    const QMimeDatabase mime;
    QStringList samples;
    for (const char* name : {"inode/directory", "application/x-executable", "application/x-sharedlib",
                             "application/x-shellscript", "application/x-perl", "text/x-python3",
                             "text/plain", "application/x-ms-dos-executable"})
        samples.append(mime.mimeTypeForName(QLatin1String(name)).comment());
    return samples;
}

// Dates as the list writes them, in every month.
QStringList DateSamples()
{
    const QLocale locale = QLocale::system();
    QStringList samples;
    for (int month = 1; month <= 12; ++month)
        samples.append(locale.toString(QDateTime(QDate(2000, month, 28), QTime(20, 58, 58)),
                                       QLocale::ShortFormat));
    return samples;
}

// The width a list cell needs to show `text` whole, as the view's delegate
// measures it.
int CellWidth(const QAbstractItemView& view, const QString& text)
{
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    option.fontMetrics = view.fontMetrics();
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    return view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view).width();
}

int WidestCell(const QAbstractItemView& view, const QStringList& texts)
{
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, CellWidth(view, text));
    return widest;
}

// The dialog's widgets are hidden until the form shows, and Qt passes no size
// change of a hidden widget on to the layouts above it; they are made to
// measure afresh.
void ForgetLayoutSizes(QWidget& top)
{
    for (QWidget* widget : top.findChildren<QWidget*>()) {
        widget->updateGeometry();
        if (QLayout* layout = widget->layout())
            layout->invalidate();
    }
    if (QLayout* layout = top.layout())
        layout->invalidate();
}

}  // namespace

OpenFileForm::OpenFileForm(const Setup& setup) : TForm(setup.owner), owner_(setup.owner)
{
    setObjectName(QStringLiteral("OpenFileForm"));
    SetBorderStyle(BorderStyle::bsDialog);
    // Qt's dialog sizes its name column by the font it is made with.
    ClientArea()->setFont(WindowsLook::SansSerif(11, true));
    files_ = new ChooserDialog(ClientArea());
    files_->setWindowFlags(Qt::Widget);
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(files_);
    SetUpFiles(setup);
    SetCaption(setup.title.isEmpty() ? files_->windowTitle() : setup.title);
    FitColumns();
    FitForm();
    // Accept and reject, from the buttons or the keys, end the form's loop.
    connect(files_, &QDialog::finished, this,
            [this](int result) { SetModalResult(result == QDialog::Accepted ? mrOk : mrCancel); });
}

OpenFileForm::~OpenFileForm() = default;

void OpenFileForm::SetUpFiles(const Setup& setup)
{
    files_->setOption(QFileDialog::DontUseNativeDialog);
    files_->setOption(QFileDialog::ReadOnly);  // no renaming or deleting from in here
    files_->setAcceptMode(QFileDialog::AcceptOpen);
    files_->setFileMode(setup.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    files_->setViewMode(QFileDialog::Detail);
    files_->setSizeGripEnabled(false);
    files_->setProxyModel(new ExecutableFilterModel(files_));
    if (!setup.defaultSuffix.isEmpty())
        files_->setDefaultSuffix(setup.defaultSuffix);
    if (setup.offerTerminal)
        files_->OfferTerminal();
    SetUpFilters(setup);
    if (!setup.initialDir.isEmpty())
        files_->setDirectory(setup.initialDir);
    OfferFileName(setup.fileName);
    NameLabels();
    files_->show();  // shown with the form
}

void OpenFileForm::SetUpFilters(const Setup& setup)
{
    if (setup.nameFilters.isEmpty() && setup.applicationsFilter.isEmpty())
        return;
    files_->setNameFilters(setup.nameFilters);
    files_->OfferApplications(setup.applicationsFilter, setup.scheme, setup.categories);
    files_->selectNameFilter(setup.selectedFilter);
}

// The name is put in the box without Qt's selectFile, which would move to the
// file's folder. An application chosen last is no file to offer.
void OpenFileForm::OfferFileName(const QString& name)
{
    auto* edit = files_->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name.isEmpty() || !edit || IsDesktopFileId(name.toStdString()))
        return;
    const QFileInfo file(name);
    const bool inFolder = file.isAbsolute() && file.absolutePath() == files_->directory().absolutePath();
    edit->setText(inFolder ? file.fileName() : name);
}

// Qt's "Look in" and "Files of type" labels have no buddy; the controls are
// found by the names Qt's dialog layout gives them.
void OpenFileForm::NameLabels()
{
    files_->setLabelText(QFileDialog::LookIn, tr("&Look in:"));
    files_->setLabelText(QFileDialog::FileName, tr("File &name:"));
    files_->setLabelText(QFileDialog::FileType, tr("Files of &type:"));
    const std::pair<const char*, const char*> buddies[] = {{"lookInLabel", "lookInCombo"},
                                                           {"fileNameLabel", "fileNameEdit"},
                                                           {"fileTypeLabel", "fileTypeCombo"}};
    for (const auto& [label, control] : buddies) {
        auto* const labelWidget = files_->findChild<QLabel*>(QLatin1String(label));
        if (labelWidget && !labelWidget->buddy())
            labelWidget->setBuddy(files_->findChild<QWidget*>(QLatin1String(control)));
    }
}

// Qt sizes the name column generously but the others for short texts; each
// of those gets the width of its header and of its usual contents, and the
// list the width of all four. The places at the left get the width of their
// names.
void OpenFileForm::FitColumns()
{
    auto* const view = files_->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view || view->header()->count() <= DateColumn)
        return;
    QHeaderView* const header = view->header();
    const QStringList samples[] = {{}, SizeSamples(), TypeSamples(), DateSamples()};
    int width = header->sectionSize(NameColumn);
    for (const int column : {SizeColumn, TypeColumn, DateColumn}) {
        const int size = std::max(header->sectionSizeHint(column), WidestCell(*view, samples[column]));
        header->resizeSection(column, size);
        width += size;
    }
    const int scrollBar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    view->setMinimumWidth(width + scrollBar + 2 * view->frameWidth());
    if (auto* const places = files_->findChild<QAbstractItemView*>(QStringLiteral("sidebar")))
        places->setMinimumWidth(places->sizeHintForColumn(0) + 2 * places->frameWidth());
    ForgetLayoutSizes(*files_);
}

// The size the dialog asks for, but never more than the screen holds: at a
// large scale on a small screen the form stays whole on the screen, its
// lists shorter.
void OpenFileForm::FitForm()
{
    QSize size = files_->sizeHint().expandedTo(files_->minimumSizeHint());
    if (const QScreen* screen = Screen()) {
        const QMargins frame = FrameMargins();
        size = size.boundedTo(screen->availableGeometry().size().shrunkBy(frame));
    }
    SetClientWidth(size.width());
    SetClientHeight(size.height());
}

const QScreen* OpenFileForm::Screen() const
{
    return owner_ ? owner_->screen() : QGuiApplication::primaryScreen();
}

// Horizontally centred, the top at a third of the height the form leaves free.
void OpenFileForm::Place()
{
    const QScreen* screen = Screen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    move(area.left() + std::max(0, (area.width() - width()) / 2),
         area.top() + std::max(0, (area.height() - height()) / 3));
}

std::optional<DialogChoice> OpenFileForm::Run()
{
    Place();
    if (ShowModal() != mrOk)
        return std::nullopt;
    return files_->Choice();
}
