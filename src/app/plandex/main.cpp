#include "gui/common/MessageBoxPrompter.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // From here on core code tells and asks the user through message boxes.
    dv::MessageBoxPrompter prompter;
    dv::Prompter::install(&prompter);

    dv::Prompter::install(nullptr);
    return 0;
}
