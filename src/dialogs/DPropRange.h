#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QStringList>

class DPropDialog;

// The Min and Max fields that the fader and level-button pages share.
class DPropRange
{
    Q_DECLARE_TR_FUNCTIONS(DPropRange)

public:
    // Processors whose level range cannot be changed: their Min and Max are
    // shown read-only. Compared with the fader's processor name, ignoring case.
    static const QStringList &fixedRangeModels();

    // Fills the two fields from the page's fader; read-only for a processor
    // of a fixed range.
    static void load(DPropDialog *pPage, QLineEdit *pMinimum, QLineEdit *pMaximum);
    // Fills Min, Max and Units of a fader or level-button page.
    static void load(DPropDialog *pPage, QLineEdit *pMinimum, QLineEdit *pMaximum, QComboBox *pUnits);
    // Connects the range fields and the knob colour button of such a page to
    // its minimumChanged, maximumChanged, unitsChanged and knobColorSet; the
    // range fields show at once whether what is typed would be taken.
    template <class Page> static void connectFields(Page *pPage)
    {
        QObject::connect(pPage->m_pMinEdit, &QLineEdit::editingFinished, pPage, &Page::minimumChanged);
        QObject::connect(pPage->m_pMaxEdit, &QLineEdit::editingFinished, pPage, &Page::maximumChanged);
        QObject::connect(pPage->m_pMinEdit, &QLineEdit::textEdited, pPage,
                         [pPage](const QString &) { check(pPage, pPage->m_pMinEdit, true); });
        QObject::connect(pPage->m_pMaxEdit, &QLineEdit::textEdited, pPage,
                         [pPage](const QString &) { check(pPage, pPage->m_pMaxEdit, false); });
        QObject::connect(pPage->m_pUnitsEdit, &QComboBox::currentTextChanged, pPage, &Page::unitsChanged);
        QObject::connect(pPage->m_pKnobColorSet, &QAbstractButton::clicked, pPage, &Page::knobColorSet);
    }
    // Submits the end typed into the field when it is a number within the
    // parameter's limits that leaves a range that is not empty; otherwise
    // submits nothing and marks the field with the reason, keeping the text.
    // Nothing happens before the fader was set up from its parameter.
    static void submit(DPropDialog *pPage, QLineEdit *pEdit, bool isMinimum);
    // Marks the field when its text would be refused, clears the mark when
    // not; the reason, empty when the text would be taken.
    static QString check(DPropDialog *pPage, QLineEdit *pEdit, bool isMinimum);

private:
    DPropRange() = delete;
    // Why the text would be refused; empty (and the number in *pValue) when
    // it would be taken, or when the page has no set-up fader to judge by.
    static QString refusal(const DPropDialog *pPage, const QString &text, bool isMinimum, double *pValue);
};
