#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class Hunspell;

namespace dv {

// Checks words against the en_US Hunspell dictionary of the system, plus the
// user's personal word list (one word a line, kept in the user's config
// folder) and the words ignored for this run.
class SpellChecker {
public:
    // A checker over the given dictionary files; the personal list is read
    // from personalPath when it exists and written there by addWord.
    SpellChecker(const QString &affPath, const QString &dicPath, const QString &personalPath);
    ~SpellChecker();
    SpellChecker(const SpellChecker &) = delete;
    SpellChecker &operator=(const SpellChecker &) = delete;

    // The program's checker: /usr/share/hunspell/en_US, and the personal
    // list beside the settings file. setInstance replaces it (not owned;
    // nullptr restores the default).
    static SpellChecker &instance();
    static void setInstance(SpellChecker *checker);
    static QString defaultPersonalPath();

    bool isAvailable() const { return m_hunspell != nullptr; }
    QString personalPath() const { return m_personalPath; }

    // True for dictionary, personal and ignored words. Without a dictionary
    // every word is correct.
    bool isCorrect(const QString &word) const;
    QStringList suggestions(const QString &word) const;

    void ignoreAll(const QString &word);
    // Adds the word to the personal list and saves the list; false when the
    // file cannot be written (the word is still accepted for this run).
    bool addWord(const QString &word);
    // Why the personal list could not be written last (empty when it was).
    QString lastError() const { return m_lastError; }
    // addWord for a user's command: a list that cannot be written is told.
    void addWordTellingFailure(const QString &word);

private:
    std::unique_ptr<Hunspell> m_hunspell;
    QString m_personalPath;
    QSet<QString> m_personal;
    QSet<QString> m_ignored;
    QString m_lastError;
};

} // namespace dv
