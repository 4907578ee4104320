// The synthesiser engine with an output that records what it is given, paced like a device
// running ten times faster than real time.
#include "SpeechEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

class RecordingOutput final : public AudioOutput {
public:
    struct Shared {
        std::mutex mutex;
        std::vector<std::int16_t> samples;
        std::atomic<bool> fenced{false};
        std::atomic<int> writesAfterFence{0};
        int rate = 0;
    };
    explicit RecordingOutput(Shared& shared) : m_shared(shared) {}
    bool open(int sampleRate) override {
        m_shared.rate = sampleRate;
        return true;
    }
    bool write(const std::int16_t* samples, std::size_t count) override {
        if (m_shared.fenced) {
            ++m_shared.writesAfterFence;
        }
        {
            std::lock_guard lock(m_shared.mutex);
            m_shared.samples.insert(m_shared.samples.end(), samples, samples + count);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(count * 100000 / 22050));
        return true;
    }
    void discard() override {}

private:
    Shared& m_shared;
};

RecordingOutput::Shared& shared() {
    static RecordingOutput::Shared s;
    return s;
}

SpeechEngine& engine() {
    return SpeechEngine::instance(std::make_unique<RecordingOutput>(shared()));
}

std::vector<std::int16_t> takeSamples() {
    std::lock_guard lock(shared().mutex);
    return std::exchange(shared().samples, {});
}

double seconds(const std::vector<std::int16_t>& samples) {
    return static_cast<double>(samples.size()) / engine().sampleRate();
}

double rms(const std::vector<std::int16_t>& samples) {
    double sum = 0;
    for (const std::int16_t s : samples) {
        sum += (s / 32768.0) * (s / 32768.0);
    }
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

std::vector<std::int16_t> speakAlone(const std::string& text) {
    takeSamples();
    EXPECT_TRUE(engine().speak(text));
    engine().waitUntilDone();
    return takeSamples();
}

constexpr const char* kSentence = "You have rolled three of a kind, and scored it in the score card.";

TEST(SpeechEngine, ATextBecomesAudibleSamplesOfPlausibleLength) {
    ASSERT_GT(engine().sampleRate(), 0);
    const auto samples = speakAlone("Roll number 1.");
    EXPECT_GT(seconds(samples), 0.4);
    EXPECT_LT(seconds(samples), 4.0);
    EXPECT_GT(rms(samples), 0.02);
}

TEST(SpeechEngine, TextsQueueBehindEachOtherInsteadOfCuttingIn) {
    const double one = seconds(speakAlone("One."));
    const double sentence = seconds(speakAlone(kSentence));
    takeSamples();
    ASSERT_TRUE(engine().speak(kSentence));
    ASSERT_TRUE(engine().speak("One."));  // given at once: must wait for the sentence
    engine().waitUntilDone();
    const auto both = takeSamples();
    // Each rendering differs a little; both texts must be there in full.
    EXPECT_NEAR(seconds(both), sentence + one, 0.15 * (sentence + one));
}

TEST(SpeechEngine, SilenceStopsTheTextAndDropsTheQueue) {
    const double sentence = seconds(speakAlone(kSentence));
    takeSamples();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(engine().speak(kSentence));
    }
    std::this_thread::sleep_for(60ms);  // into the first sentence
    ASSERT_TRUE(engine().silence());
    shared().fenced = true;
    std::this_thread::sleep_for(300ms);
    shared().fenced = false;
    EXPECT_EQ(shared().writesAfterFence.load(), 0);
    EXPECT_LT(seconds(takeSamples()), sentence);

    // Speech goes on normally afterwards.
    EXPECT_GT(seconds(speakAlone("One.")), 0.3);
}

}  // namespace
