#pragma once

#include "core/common/Prompter.h"

#include <functional>

namespace dv {

// The program's way of telling and asking the user: modal QMessageBoxes over
// the active window. Errors and warnings sound first; the system sound is the
// platform's beep.
class MessageBoxPrompter : public Prompter {
public:
    enum class Sound { Exclamation, CriticalStop };
    using SoundPlayer = std::function<void(Sound)>;

    // Without a player, both sounds are QApplication::beep().
    explicit MessageBoxPrompter(SoundPlayer player = {});

    void showError(const QString &text, bool withSound = true) override;
    void showWarning(const QString &text, bool withSound = true) override;
    void showInfo(const QString &text) override;
    bool askYesNo(const QString &text, const QString &title = QString(), Kind style = Kind::Question) override;
    Answer askYesNoCancel(const QString &text, const QString &title = QString()) override;

private:
    SoundPlayer m_play;
};

} // namespace dv
