// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

#include "Accessibility.h"

#include "ScreenReader.h"
#include "Unit1.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QList>

void InstallAccessibleFactory(QAccessible::InterfaceFactory factory)
{
    static QList<QAccessible::InterfaceFactory> installed;
    if (installed.contains(factory))
        return;
    QAccessible::installFactory(factory);
    installed << factory;
}

namespace {

// Screen readers pass over a label whose text changes: the result line
// announces its verdicts, and keeps its text as its name.
class ResultLineAccessible : public QAccessibleWidget {
public:
    explicit ResultLineAccessible(QLabel* line) : QAccessibleWidget(line, AnnouncingLineRole()) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* FormAccessibleFactory(const QString& /*className*/, QObject* object)
{
    // A window on its own, not a part of another one: a frame.
    if (auto* form = qobject_cast<TForm1*>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    // Asked while the form is still being built, before its control pointers
    // are set: the result line is known by its name.
    auto* line = qobject_cast<QLabel*>(object);
    if (line && qobject_cast<TForm1*>(line->parent()) && line->objectName() == QLatin1String("Panel2"))
        return new ResultLineAccessible(line);
    return nullptr;
}

} // namespace

void InstallFormAccessibility()
{
    InstallAccessibleFactory(FormAccessibleFactory);
}
