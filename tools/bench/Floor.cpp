// The benchmark's floor: the least a Qt 6 Widgets toolbar can do. A frameless,
// stay-on-top 246 x 36 window with seven tool buttons carrying icons and
// tooltips; a click on any of them starts PROGRAM with posix_spawn.
//
//   quorvel-bench-floor PROGRAM [LEFT TOP]
//
// Its title is "Quorvel Bench Floor". Started programs are reaped by the
// kernel (SIGCHLD is ignored), so the floor never waits for them.

#include <QApplication>
#include <QStyle>
#include <QToolButton>
#include <QWidget>

#include <array>
#include <csignal>
#include <cstdlib>
#include <spawn.h>

extern char** environ;

namespace {

void Launch(const char* program)
{
    pid_t pid = 0;
    char* const argv[] = {const_cast<char*>(program), nullptr};
    posix_spawn(&pid, program, nullptr, nullptr, argv, environ);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    std::signal(SIGCHLD, SIG_IGN);
    const char* program = argv[1];
    int qtArgc = 1;
    QApplication app(qtArgc, argv);

    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setWindowTitle(QStringLiteral("Quorvel Bench Floor"));
    window.setFixedSize(246, 36);
    constexpr std::array icons{QStyle::SP_ComputerIcon, QStyle::SP_DriveNetIcon, QStyle::SP_DirIcon,
                               QStyle::SP_FileIcon, QStyle::SP_TrashIcon, QStyle::SP_DesktopIcon,
                               QStyle::SP_DriveHDIcon};
    for (std::size_t i = 0; i < icons.size(); ++i) {
        auto* button = new QToolButton(&window);
        button->setGeometry(1 + 35 * static_cast<int>(i), 1, 34, 34);
        button->setIcon(window.style()->standardIcon(icons[i]));
        button->setIconSize(QSize(24, 24));
        button->setAutoRaise(true);
        button->setToolTip(QStringLiteral("Button %1").arg(i + 1));
        QObject::connect(button, &QToolButton::clicked, &window, [program] { Launch(program); });
    }
    window.move(argc > 3 ? std::atoi(argv[2]) : 500, argc > 3 ? std::atoi(argv[3]) : 16);
    window.show();
    return app.exec();
}
