// Costs of the runtime paths every game command takes: a key through the form's preview and the
// control's handler into the list, a check toggle whose handler rebuilds the rows, and a message
// box answered through the hook.
#include "DiceForm.h"
#include "forms/ListBox.h"
#include "forms/MsgBox.h"
#include "forms/MsgBoxPrompt.h"
#include "forms/Strings.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QKeyEvent>

namespace {

using namespace forms;

// The game's two lists: a score list behind the form's key preview, and the dice check list
// whose every check change rebuilds its rows.
class BenchForm : public testing::DiceForm {
public:
    BenchForm() {
        SetKeyPreview(true);
        scores = new ListBox(*this, "lstScore");
        scores->Move(100, 100, 2000, 3375);
        for (int i = 0; i < 18; ++i) {
            scores->AddItem("Row " + CStr(long{i}));
        }
        scores->KeyDown = [this](Integer& keyCode, Integer) { seen += keyCode.value(); };
        dice->Move(2500, 100, 2000, 1860);
    }

    ListBox* scores;
    long seen = 0;

protected:
    void Form_KeyDown(Integer& keyCode, Integer) override { seen += keyCode.value(); }
};

void SendKey(QWidget* target, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

void BM_PreviewedKeyMovesTheList(benchmark::State& state) {
    BenchForm form;
    form.Show();
    form.scores->SetFocus();
    form.scores->SetListIndex(8);
    bool down = true;
    for (auto _ : state) {
        SendKey(form.scores, down ? Qt::Key_Down : Qt::Key_Up);
        down = !down;
    }
    benchmark::DoNotOptimize(form.seen);
    form.Unload();
}
BENCHMARK(BM_PreviewedKeyMovesTheList);

void BM_SpaceTogglesACheckWhoseHandlerRebuildsTheRows(benchmark::State& state) {
    BenchForm form;
    form.Show();
    form.dice->SetFocus();
    form.dice->SetListIndex(2);
    for (auto _ : state) {
        SendKey(form.dice, Qt::Key_Space);
    }
    benchmark::DoNotOptimize(form.dice->Selected(2));
    form.Unload();
}
BENCHMARK(BM_SpaceTogglesACheckWhoseHandlerRebuildsTheRows);

void BM_MessageBoxAnsweredThroughTheHook(benchmark::State& state) {
    SetMsgBoxHook([](MsgBoxPrompt& prompt) { prompt.Press(vbYes); });
    int answers = 0;
    for (auto _ : state) {
        answers += MsgBox("Do you want to play again?\r\n", vbYesNo | vbQuestion, "Accessible Quintor");
    }
    SetMsgBoxHook({});
    benchmark::DoNotOptimize(answers);
}
BENCHMARK(BM_MessageBoxAnsweredThroughTheHook);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
