/*
 * Renders a recipe into mono float samples. For each repeat, every layer passes through source,
 * formants, filters, envelope, tremolo and drive, and is then added into one growing mix at its
 * start time. The mix then gets a DC block, an optional loop cross-fade and a final scaling, in
 * that order. One random generator, seeded from the recipe, feeds all repeats and layers, so an
 * extra draw anywhere changes the random values after it.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/BiquadFilter.h"
#include "engine/audio/NoiseGenerator.h"
#include "engine/core/Log.h"

namespace hunt {

namespace {

using R = SoundRecipe;
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr int kCoefficientStep = 32;  // samples between cut-off updates of a sweeping filter

// Band-limiting correction for the steps of saw and square waves.
float polyBlep(float t, float dt) {
    // t is the phase in cycles and dt the phase step per sample. Just after the wrap the result
    // runs from -1 to 0, and just before it from 0 to 1, which rounds off a hard jump. A dt of 0
    // matches neither branch, so nothing is divided by it.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

BiquadFilter::Type filterType(R::FilterType t) {
    switch (t) {
    case R::FilterType::LowPass: return BiquadFilter::Type::LowPass;
    case R::FilterType::HighPass: return BiquadFilter::Type::HighPass;
    case R::FilterType::BandPass: return BiquadFilter::Type::BandPass;
    }
    return BiquadFilter::Type::LowPass;
}

NoiseGenerator::Color noiseColor(R::NoiseColor c) {
    switch (c) {
    case R::NoiseColor::White: return NoiseGenerator::Color::White;
    case R::NoiseColor::Pink: return NoiseGenerator::Color::Pink;
    case R::NoiseColor::Brown: return NoiseGenerator::Color::Brown;
    }
    return NoiseGenerator::Color::White;
}

void generateTone(const R::Source& s, float pitch, float sr, NoiseGenerator& rng, std::vector<float>& out) {
    const float nyquist = sr * 0.5f;
    float phase = 0, jitterValue = 0, jitterTarget = 0;
    // A new random target is drawn 14 times a second, every 3150 samples at 44100 Hz, and the
    // smoothing glides towards it so that the pitch has no steps.
    const int jitterPeriod = std::max(1, int(sr / 14));
    const float jitterSmooth = 1 - std::exp(-kTwoPi * 12 / sr);
    float harmonicSum = 0;
    for (float a : s.harmonics) harmonicSum += a;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / sr;
        float semis = 0;
        if (s.vibratoDepth > 0) semis += s.vibratoDepth * std::sin(kTwoPi * s.vibratoRate * t);
        if (s.jitter > 0) {
            if (i % size_t(jitterPeriod) == 0) jitterTarget = rng.white();
            jitterValue += (jitterTarget - jitterValue) * jitterSmooth;
            semis += s.jitter * jitterValue;
        }
        float f = s.freq.at(t) * pitch;
        if (semis != 0) f *= std::exp2(semis / 12);
        // Staying below Nyquist keeps dt at 0.49 or less, so the two polyBlep windows can't
        // overlap.
        f = std::min(f, nyquist * 0.98f);
        const float dt = f / sr;
        float v = 0;
        switch (s.wave) {
        case R::Wave::Sine:
            if (s.harmonics.empty()) {
                v = std::sin(kTwoPi * phase);
            } else {
                for (size_t k = 0; k < s.harmonics.size(); ++k) {
                    // Partials rise with k, so the first one at or above Nyquist ends the sum.
                    // harmonicSum still counts the dropped ones, so the others keep their level.
                    if (f * float(k + 1) >= nyquist) break;
                    v += s.harmonics[k] * std::sin(kTwoPi * phase * float(k + 1));
                }
                v /= std::max(harmonicSum, 1e-6f);
            }
            break;
        case R::Wave::Saw:
            v = 2 * phase - 1 - polyBlep(phase, dt);
            break;
        case R::Wave::Square: {
            v = phase < s.duty ? 1.0f : -1.0f;
            v += polyBlep(phase, dt);
            // p2 wraps to 0 where the wave falls, at phase == duty. The rise at phase 0 is
            // corrected by adding, this fall by subtracting.
            float p2 = phase + 1 - s.duty;
            p2 -= std::floor(p2);
            v -= polyBlep(p2, dt);
            break;
        }
        case R::Wave::Triangle:
            v = 4 * std::fabs(phase - 0.5f) - 1;
            break;
        }
        out[i] = v;
        phase += dt;
        phase -= std::floor(phase);
    }
}

float envelopeAt(const R::Envelope& e, float t, float length) {
    const float untilEnd = length - t;
    float a = 1;
    if (e.attack > 0 && t < e.attack) a = t / e.attack;
    switch (e.type) {
    case R::EnvelopeType::Flat:
        break;
    case R::EnvelopeType::Adsr:
        if (t >= e.attack) {
            const float d = t - e.attack;
            // With attack 0.01, decay 0.1 and sustain 0.5, t = 0.06 gives d = 0.05 and a level of
            // 0.75.
            a = d < e.decay && e.decay > 0 ? 1 - (1 - e.sustain) * (d / e.decay) : e.sustain;
        }
        break;
    case R::EnvelopeType::Exp:
        // 6.9078 is ln(1000), so the level is down to 0.001 once decay seconds have passed since
        // the attack.
        if (t >= e.attack) a = std::exp(-6.9078f * (t - e.attack) / e.decay);
        break;
    }
    // Flat and ADSR envelopes release at the end; every layer ends with a short fade against clicks.
    const float release = e.type == R::EnvelopeType::Exp ? 0.002f : std::max(e.release, 0.0005f);
    if (untilEnd < release) a *= std::max(untilEnd, 0.0f) / release;
    return a;
}

// in and out may be the same vector, as for the serial filters, because in[i] is read before
// out[i] is written. With add, out must already hold the sum so far.
void filterRun(const R::Filter& f, float pitch, float sr, const std::vector<float>& in, std::vector<float>& out,
               float gain, bool add) {
    BiquadFilter bq;
    // A curve of one point is constant, so its coefficients are set once; a sweep renews them
    // every kCoefficientStep samples.
    const bool sweeping = f.freq.points().size() > 1;
    bq.set(filterType(f.type), f.freq.at(0) * pitch, f.q, sr);
    for (size_t i = 0; i < in.size(); ++i) {
        if (sweeping && i % kCoefficientStep == 0) bq.set(filterType(f.type), f.freq.at(float(i) / sr) * pitch, f.q, sr);
        const float y = bq.process(in[i]) * gain;
        out[i] = add ? out[i] + y : y;
    }
}

std::vector<float> renderLayer(const R::Layer& l, float pitch, float sr, NoiseGenerator& rng) {
    std::vector<float> x(size_t(std::ceil(l.length * sr)));
    switch (l.source.type) {
    case R::SourceType::Tone:
        generateTone(l.source, pitch, sr, rng, x);
        break;
    case R::SourceType::Noise: {
        rng.fill(noiseColor(l.source.color), x.data(), x.size());
        break;
    }
    case R::SourceType::Dust: {
        // The chance of a click in each sample: density 40 at 44100 Hz gives about 0.0009.
        const float p = l.source.density / sr;
        for (float& v : x) {
            if (rng.uniform01() < p) {
                const float a = 0.3f + 0.7f * rng.uniform01();
                v = rng.white() < 0 ? -a : a;
            } else {
                v = 0;
            }
        }
        break;
    }
    }
    // Pitch-shifted repeats move the formants and filters with the voice.
    const float filterPitch = l.source.type == R::SourceType::Tone ? pitch : 1.0f;
    if (!l.formants.empty()) {
        // Each formant reads the same x, and the swap replaces x by their sum, so no dry signal
        // remains.
        std::vector<float> sum(x.size(), 0.0f);
        for (const auto& f : l.formants) filterRun(f, filterPitch, sr, x, sum, f.gain, true);
        x.swap(sum);
    }
    for (const auto& f : l.filters) filterRun(f, filterPitch, sr, x, x, 1, false);
    // Dividing by tanh(drive) maps an input of 1 back to 1. Drive follows the envelope, so quiet
    // parts distort less, and precedes the layer gain, which therefore doesn't affect the
    // distortion.
    const float driveNorm = l.drive > 0 ? std::tanh(l.drive) : 1;
    for (size_t i = 0; i < x.size(); ++i) {
        const float t = float(i) / sr;
        float a = envelopeAt(l.envelope, t, l.length);
        if (l.tremoloDepth > 0) a *= 1 - l.tremoloDepth * (0.5f - 0.5f * std::cos(kTwoPi * l.tremoloRate * t));
        float v = x[i] * a;
        if (l.drive > 0) v = (1 - l.driveMix) * v + l.driveMix * std::tanh(l.drive * v) / driveNorm;
        x[i] = v * l.gain;
    }
    return x;
}

}  // namespace

AudioClip SoundSynth::render(const SoundRecipe& recipe) {
    const float sr = float(recipe.sampleRate);
    NoiseGenerator rng(recipe.seed);
    std::vector<float> mix;
    const auto& rep = recipe.repeat;
    for (int r = 0; r < rep.count; ++r) {
        const float offset = float(r) * rep.interval + (rep.jitter > 0 ? rng.uniform01() * rep.jitter : 0);
        float pitch = std::pow(rep.pitchStep, float(r));
        if (rep.pitchJitter > 0) pitch *= std::exp2(rng.white() * rep.pitchJitter / 12);
        const float gain = std::pow(rep.gainStep, float(r));
        for (const auto& layer : recipe.layers) {
            const std::vector<float> x = renderLayer(layer, pitch, sr, rng);
            const size_t at = size_t(std::lround((offset + layer.start) * sr));
            if (mix.size() < at + x.size()) mix.resize(at + x.size(), 0.0f);
            for (size_t i = 0; i < x.size(); ++i) mix[at + i] += x[i] * gain;
        }
    }

    // Remove any standing offset (brown noise, lopsided distortion) with a gentle DC block.
    const float rc = 1 - kTwoPi * 8 / sr;
    float px = 0, py = 0;
    for (float& v : mix) {
        const float y = v - px + rc * py;
        px = v;
        py = y;
        v = y;
    }

    if (recipe.loopLength > 0) {
        const size_t len = size_t(std::lround(recipe.loopLength * sr));
        // The fade is limited to the samples that exist after len. The inner min stops the
        // unsigned subtraction from wrapping when the mix is shorter than the loop; such a mix
        // gets no fade and keeps its length.
        const size_t fade = std::min(size_t(std::lround(recipe.loopCrossfade * sr)), mix.size() - std::min(mix.size(), len));
        for (size_t i = 0; i < fade; ++i) {
            const float u = (float(i) + 0.5f) / float(fade);
            // The squares of the two gains add up to 1, which holds the power steady. The head
            // starts out as nearly pure tail, so playback going from mix[len - 1] back to mix[0]
            // continues the sound.
            mix[i] = mix[i] * std::sin(u * std::numbers::pi_v<float> / 2) +
                     mix[len + i] * std::cos(u * std::numbers::pi_v<float> / 2);
        }
        mix.resize(std::min(len, mix.size()));
    }

    float peak = 0;
    for (float v : mix) peak = std::max(peak, std::fabs(v));
    // A measured peak of 0.45 with a wanted 0.9 gives a scale of 2. A silent mix falls back to
    // gain, which avoids dividing by 0.
    const float scale = recipe.peak > 0 && peak > 0 ? recipe.peak / peak : recipe.gain;
    bool clipped = false;
    for (float& v : mix) {
        v *= scale;
        if (std::fabs(v) > 1) {
            clipped = true;
            v = std::clamp(v, -1.0f, 1.0f);
        }
    }
    if (clipped) Log::warning("sound recipe '" + recipe.name + "' clips; lower its gain or set a peak");
    return AudioClip(recipe.name, recipe.sampleRate, 1, std::move(mix));
}

}  // namespace hunt
