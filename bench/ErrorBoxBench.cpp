// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// What the error box costs to open, shown and painted, for a quoted text of
// 100000 characters: digits beside combining marks, which stack on one
// letter. The goal is a ratio, measured side by side in one run: the marks
// within twice the digits. Run with QT_QPA_PLATFORM=offscreen.
#include "ErrorBox.h"

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

namespace {

constexpr int kLength = 100000;

void OpenBox(benchmark::State& state, const QString& text)
{
    const QString message = QLatin1Char('\'') + text + QStringLiteral("' ist kein gültiger Gleitkommawert.");
    for (auto _ : state) {
        ErrorBox box(QStringLiteral("Compare"), message, nullptr, ErrorBox::Quoted{1, text.size()});
        box.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(box.grab());
    }
}

void Digits(benchmark::State& state)
{
    OpenBox(state, QStringLiteral("1").repeated(kLength));
}

void CombiningMarks(benchmark::State& state)
{
    OpenBox(state, QStringLiteral("e") + QString(QChar(0x0301)).repeated(kLength - 1));
}

BENCHMARK(Digits)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(CombiningMarks)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
