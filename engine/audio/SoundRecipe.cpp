/*
 * Turns recipe text into a SoundRecipe, or throws at the first thing found wrong with it. load()
 * reads the file and hands it to parse(), which parses the JSON and walks it with a Reader:
 * layer() calls source(), envelope() and filters(), and these rest on small helpers for objects,
 * numbers, choices and frequencies. A path such as layers[0].filters[1].freq is built up along the
 * calls so that a message can point at the field. The checks of total length against the loop and
 * the overall limit come last, once the parts are known.
 */
#include "engine/audio/SoundRecipe.h"

#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/audio/AudioError.h"
#include "engine/core/FileRead.h"

namespace hunt {

namespace {

using json = nlohmann::json;

constexpr size_t kMaxLayers = 16;
constexpr size_t kMaxFilters = 8;
constexpr size_t kMaxPoints = 64;
constexpr size_t kMaxHarmonics = 32;
constexpr int kMaxRepeats = 32;

// Walks one recipe document; every error names the recipe and the field's path.
class Reader {
public:
    explicit Reader(const std::string& source) : source_(source) {}

    // Never returns, which lets callers use a value straight after the check that guards it. An
    // empty path means the document itself and is shown as "recipe".
    [[noreturn]] void fail(const std::string& path, const std::string& what) const {
        throw AudioError(source_ + ": " + (path.empty() ? std::string("recipe") : path) + ": " + what);
    }

    static std::string join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }

    // Refuses fields outside `allowed`, so a misspelt name does not silently leave the default in
    // place: "gian" in the first layer gives "layers[0].gian: unknown field". A new field has to
    // be added to the list at the call as well as read.
    void object(const json& j, const std::string& path, std::initializer_list<const char*> allowed) const {
        if (!j.is_object()) fail(path, "must be an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* a : allowed) known = known || it.key() == a;
            if (!known) fail(join(path, it.key()), "unknown field");
        }
    }

    float number(const json& obj, const char* key, const std::string& path, float def, float min, float max) const {
        auto it = obj.find(key);
        if (it == obj.end()) return def;
        return numberValue(*it, join(path, key), min, max);
    }

    float required(const json& obj, const char* key, const std::string& path, float min, float max) const {
        // Checked here because number() would quietly take the default; the 0 passed on below is
        // never used.
        if (!obj.contains(key)) fail(join(path, key), "is required");
        return number(obj, key, path, 0, min, max);
    }

    float numberValue(const json& j, const std::string& path, float min, float max) const {
        if (!j.is_number()) fail(path, "must be a number");
        const double v = j.get<double>();
        // Written as a negated test so that a NaN, which fails both comparisons, would be refused
        // too.
        if (!(v >= min && v <= max)) {
            std::ostringstream s;
            s << "must be between " << min << " and " << max << " (is " << v << ")";
            fail(path, s.str());
        }
        return float(v);
    }

    // Maps a string to an enum value. An absent field gives `def`, so callers that need the field
    // check for it first. `all` collects the names passed over; when nothing matched it holds the
    // full list for the message, such as "sine, saw, square, triangle".
    template <class E>
    E choice(const json& obj, const char* key, const std::string& path, E def,
             std::initializer_list<std::pair<const char*, E>> names) const {
        auto it = obj.find(key);
        if (it == obj.end()) return def;
        const std::string p = join(path, key);
        if (!it->is_string()) fail(p, "must be a string");
        const auto v = it->get<std::string>();
        std::string all;
        for (const auto& [n, e] : names) {
            if (v == n) return e;
            all += all.empty() ? n : std::string(", ") + n;
        }
        fail(p, "unknown value '" + v + "' (expected one of " + all + ")");
    }

    // A frequency: a number, or [[seconds, Hz], ...] with rising times.
    SoundCurve frequency(const json& obj, const char* key, const std::string& path, bool required) const {
        const std::string p = join(path, key);
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) fail(p, "is required");
            return {};
        }
        if (it->is_number()) return SoundCurve(numberValue(*it, p, 1, 24000));
        if (!it->is_array() || it->empty()) fail(p, "must be a number or a list of [seconds, Hz] points");
        if (it->size() > kMaxPoints) fail(p, "has more than " + std::to_string(kMaxPoints) + " points");
        std::vector<std::pair<float, float>> points;
        for (size_t i = 0; i < it->size(); ++i) {
            const json& pt = (*it)[i];
            const std::string pp = p + "[" + std::to_string(i) + "]";
            if (!pt.is_array() || pt.size() != 2) fail(pp, "must be a [seconds, Hz] pair");
            const float t = numberValue(pt[0], pp + "[0]", 0, SoundRecipe::kMaxSeconds);
            const float f = numberValue(pt[1], pp + "[1]", 1, 24000);
            // SoundCurve::at() finds its place by binary search, which needs sorted times. Equal
            // times are refused as well: [[0, 200], [0.5, 400], [0.5, 300]] fails at its third
            // point, index 2.
            if (!points.empty() && t <= points.back().first) fail(pp, "times must rise from point to point");
            points.emplace_back(t, f);
        }
        // True makes the glide geometric; the lower limit of 1 Hz keeps the values above 0, which
        // that formula needs.
        return SoundCurve(std::move(points), true);
    }

    // The type is read first because it decides which other fields are allowed: "density" is
    // refused as unknown on a tone, though dust requires it.
    SoundRecipe::Source source(const json& j, const std::string& path) const {
        using R = SoundRecipe;
        if (!j.is_object()) fail(path, "must be an object");
        R::Source s;
        if (!j.contains("type")) fail(join(path, "type"), "is required");
        s.type = choice<R::SourceType>(j, "type", path, R::SourceType::Tone,
                                       {{"tone", R::SourceType::Tone}, {"noise", R::SourceType::Noise},
                                        {"dust", R::SourceType::Dust}});
        switch (s.type) {
        case R::SourceType::Tone: {
            object(j, path, {"type", "wave", "freq", "duty", "harmonics", "vibrato", "jitter"});
            s.wave = choice<R::Wave>(j, "wave", path, R::Wave::Sine,
                                     {{"sine", R::Wave::Sine}, {"saw", R::Wave::Saw},
                                      {"square", R::Wave::Square}, {"triangle", R::Wave::Triangle}});
            s.freq = frequency(j, "freq", path, true);
            s.duty = number(j, "duty", path, 0.5f, 0.01f, 0.99f);
            if (auto h = j.find("harmonics"); h != j.end()) {
                const std::string hp = join(path, "harmonics");
                // Relies on `wave` having been read above; harmonics on a saw, square or triangle
                // are refused even if the list is well formed.
                if (s.wave != R::Wave::Sine) fail(hp, "only sine tones take harmonics");
                if (!h->is_array() || h->empty() || h->size() > kMaxHarmonics)
                    fail(hp, "must be a list of 1 to " + std::to_string(kMaxHarmonics) + " amplitudes");
                for (size_t i = 0; i < h->size(); ++i)
                    s.harmonics.push_back(numberValue((*h)[i], hp + "[" + std::to_string(i) + "]", 0, 1));
            }
            if (auto v = j.find("vibrato"); v != j.end()) {
                const std::string vp = join(path, "vibrato");
                object(*v, vp, {"rate", "depth"});
                s.vibratoRate = required(*v, "rate", vp, 0, 100);
                s.vibratoDepth = required(*v, "depth", vp, 0, 24);
            }
            s.jitter = number(j, "jitter", path, 0, 0, 24);
            break;
        }
        case R::SourceType::Noise:
            object(j, path, {"type", "color"});
            s.color = choice<R::NoiseColor>(j, "color", path, R::NoiseColor::White,
                                            {{"white", R::NoiseColor::White}, {"pink", R::NoiseColor::Pink},
                                             {"brown", R::NoiseColor::Brown}});
            break;
        case R::SourceType::Dust:
            object(j, path, {"type", "density"});
            s.density = required(j, "density", path, 0.1f, 20000);
            break;
        }
        return s;
    }

    SoundRecipe::Envelope envelope(const json& j, const std::string& path, float length) const {
        using R = SoundRecipe;
        if (!j.is_object()) fail(path, "must be an object");
        R::Envelope e;
        e.type = choice<R::EnvelopeType>(j, "type", path, R::EnvelopeType::Flat,
                                         {{"flat", R::EnvelopeType::Flat}, {"adsr", R::EnvelopeType::Adsr},
                                          {"exp", R::EnvelopeType::Exp}});
        const float maxT = SoundRecipe::kMaxSeconds;
        switch (e.type) {
        case R::EnvelopeType::Flat:
            object(j, path, {"type", "attack", "release"});
            e.attack = number(j, "attack", path, e.attack, 0, maxT);
            e.release = number(j, "release", path, e.release, 0, maxT);
            break;
        case R::EnvelopeType::Adsr:
            object(j, path, {"type", "attack", "decay", "sustain", "release"});
            e.attack = number(j, "attack", path, e.attack, 0, maxT);
            e.decay = number(j, "decay", path, e.decay, 0, maxT);
            e.sustain = number(j, "sustain", path, 1, 0, 1);
            e.release = number(j, "release", path, e.release, 0, maxT);
            // With attack 0.1, decay 0.2 and release 0.3 the stages need 0.6 s, so a layer of 0.5
            // s is refused. The 1e-6 lets through a sum that is meant to equal the length but
            // comes out a little high in float.
            if (e.attack + e.decay + e.release > length + 1e-6f)
                fail(path, "attack, decay and release last longer than the layer");
            break;
        case R::EnvelopeType::Exp:
            object(j, path, {"type", "attack", "decay"});
            e.attack = number(j, "attack", path, 0.001f, 0, maxT);
            e.decay = required(j, "decay", path, 0.001f, maxT);
            break;
        }
        if (e.attack + e.release > length + 1e-6f) fail(path, "attack and release last longer than the layer");
        return e;
    }

    // Reads both kinds of filter list. A formant is fixed as a band-pass with its own gain and has
    // no "type" field; an ordinary filter must name its type and takes no gain. An empty list is
    // accepted, and the order of the list is kept.
    std::vector<SoundRecipe::Filter> filters(const json& j, const std::string& path, bool formants) const {
        using R = SoundRecipe;
        if (!j.is_array() || j.size() > kMaxFilters)
            fail(path, "must be a list of at most " + std::to_string(kMaxFilters));
        std::vector<R::Filter> out;
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string p = path + "[" + std::to_string(i) + "]";
            const json& f = j[i];
            R::Filter flt;
            if (formants) {
                object(f, p, {"freq", "q", "gain"});
                flt.type = R::FilterType::BandPass;
                flt.q = number(f, "q", p, 4, 0.1f, 100);
                flt.gain = number(f, "gain", p, 1, 0, 16);
            } else {
                object(f, p, {"type", "freq", "q"});
                if (!f.contains("type")) fail(join(p, "type"), "is required");
                flt.type = choice<R::FilterType>(f, "type", p, R::FilterType::LowPass,
                                                 {{"lowpass", R::FilterType::LowPass},
                                                  {"highpass", R::FilterType::HighPass},
                                                  {"bandpass", R::FilterType::BandPass}});
                flt.q = number(f, "q", p, flt.q, 0.1f, 100);
            }
            flt.freq = frequency(f, "freq", p, true);
            out.push_back(std::move(flt));
        }
        return out;
    }

    SoundRecipe::Layer layer(const json& j, const std::string& path) const {
        SoundRecipe::Layer l;
        object(j, path, {"source", "start", "length", "gain", "envelope", "tremolo", "formants", "filters",
                         "distortion"});
        // operator[] on a const json must not be given a missing key, so this check has to stay
        // ahead of the next line.
        if (!j.contains("source")) fail(join(path, "source"), "is required");
        l.source = source(j["source"], join(path, "source"));
        l.start = number(j, "start", path, 0, 0, SoundRecipe::kMaxSeconds);
        l.length = required(j, "length", path, 0.001f, SoundRecipe::kMaxSeconds);
        l.gain = number(j, "gain", path, 1, 0, 16);
        // Comes after `length` is read, since the envelope is checked against it.
        if (auto e = j.find("envelope"); e != j.end()) l.envelope = envelope(*e, join(path, "envelope"), l.length);
        // The optional parts from here on keep the defaults of Layer when left out. Once given,
        // tremolo needs both its fields, while distortion needs "drive" and takes a mix of 1 if
        // none is named.
        if (auto t = j.find("tremolo"); t != j.end()) {
            const std::string tp = join(path, "tremolo");
            object(*t, tp, {"rate", "depth"});
            l.tremoloRate = required(*t, "rate", tp, 0, 1000);
            l.tremoloDepth = required(*t, "depth", tp, 0, 1);
        }
        if (auto f = j.find("formants"); f != j.end()) l.formants = filters(*f, join(path, "formants"), true);
        if (auto f = j.find("filters"); f != j.end()) l.filters = filters(*f, join(path, "filters"), false);
        if (auto d = j.find("distortion"); d != j.end()) {
            const std::string dp = join(path, "distortion");
            object(*d, dp, {"drive", "mix"});
            l.drive = required(*d, "drive", dp, 0, 100);
            l.driveMix = number(*d, "mix", dp, 1, 0, 1);
        }
        return l;
    }

private:
    // A reference, not a copy: the string given to the constructor must outlive the Reader, as the
    // argument of parse() does.
    const std::string& source_;
};

}  // namespace

SoundRecipe SoundRecipe::parse(std::string_view text, const std::string& source) {
    Reader r(source);
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        // A syntax fault or a number beyond the range of a double (1e400).
        r.fail("", std::string("not valid JSON: ") + e.what());
    }
    r.object(j, "", {"name", "sampleRate", "seed", "gain", "peak", "layers", "repeat", "loop"});
    SoundRecipe recipe;
    if (auto n = j.find("name"); n != j.end()) {
        if (!n->is_string() || n->get<std::string>().empty()) r.fail("name", "must be a non-empty string");
        recipe.name = n->get<std::string>();
    } else {
        // The stem of the source serves as the name, so "sounds/door.json" gives "door".
        // SoundLibrary uses the name as its key.
        recipe.name = std::filesystem::path(source).stem().string();
    }
    recipe.sampleRate = int(r.number(j, "sampleRate", "", 44100, 8000, 96000));
    // The int cast above drops a fraction, and this comparison notices: 44100.5 becomes 44100,
    // which differs, so it is refused. The range check has already kept the value well inside an
    // int.
    if (float(recipe.sampleRate) != r.number(j, "sampleRate", "", 44100, 8000, 96000))
        r.fail("sampleRate", "must be a whole number");
    // The upper limit of 1e9 fits in 32 bits, so the cast cannot overflow; a fraction is dropped.
    recipe.seed = uint32_t(r.number(j, "seed", "", 1, 0, 1e9f));
    recipe.gain = r.number(j, "gain", "", 1, 0, 16);
    recipe.peak = r.number(j, "peak", "", 0, 0, 1);

    auto layers = j.find("layers");
    if (layers == j.end()) r.fail("layers", "is required");
    if (!layers->is_array() || layers->empty() || layers->size() > kMaxLayers)
        r.fail("layers", "must be a list of 1 to " + std::to_string(kMaxLayers) + " layers");
    for (size_t i = 0; i < layers->size(); ++i)
        recipe.layers.push_back(r.layer((*layers)[i], "layers[" + std::to_string(i) + "]"));

    if (auto rep = j.find("repeat"); rep != j.end()) {
        r.object(*rep, "repeat", {"count", "interval", "jitter", "gainStep", "pitchStep", "pitchJitter"});
        const float count = r.required(*rep, "count", "repeat", 1, kMaxRepeats);
        if (float(int(count)) != count) r.fail("repeat.count", "must be a whole number");
        recipe.repeat.count = int(count);
        recipe.repeat.interval = r.required(*rep, "interval", "repeat", 0, kMaxSeconds);
        recipe.repeat.jitter = r.number(*rep, "jitter", "repeat", 0, 0, kMaxSeconds);
        recipe.repeat.gainStep = r.number(*rep, "gainStep", "repeat", 1, 0, 4);
        recipe.repeat.pitchStep = r.number(*rep, "pitchStep", "repeat", 1, 0.25f, 4);
        recipe.repeat.pitchJitter = r.number(*rep, "pitchJitter", "repeat", 0, 0, 12);
        if (recipe.repeat.jitter > recipe.repeat.interval)
            r.fail("repeat.jitter", "must not be more than the interval");
    }
    if (auto loop = j.find("loop"); loop != j.end()) {
        r.object(*loop, "loop", {"length", "crossfade"});
        recipe.loopLength = r.required(*loop, "length", "loop", 0.05f, kMaxSeconds);
        recipe.loopCrossfade = r.number(*loop, "crossfade", "loop", 0.1f, 0, kMaxSeconds);
        // The default cross-fade counts too: a loop of 0.15 s without its own value has 0.1
        // against a limit of 0.075 and is refused, so loops under 0.2 s must give one.
        if (recipe.loopCrossfade > recipe.loopLength * 0.5f)
            r.fail("loop.crossfade", "must be at most half the loop's length");
    }

    // The latest end of a layer, plus the offset of the last repeat, plus one jitter. Layers
    // ending at 0.5 s, played 3 times at 0.25 s intervals with jitter 0.1, give 0.5 + 0.5 + 0.1 =
    // 1.1 s. Pitch changes between repeats do not enter into it.
    float end = 0;
    for (const auto& l : recipe.layers) end = std::max(end, l.start + l.length);
    end += recipe.repeat.interval * float(recipe.repeat.count - 1) + recipe.repeat.jitter;
    // The length and the cross-fade must both fit inside the sound: with 1.1 s of it, a length of
    // 1 and a cross-fade of 0.1 just pass, and the 1e-4 absorbs float rounding.
    if (recipe.loopLength > 0 && recipe.loopLength + recipe.loopCrossfade > end + 1e-4f)
        r.fail("loop.length", "the layers end before the loop's length and cross-fade");
    // A layer's start and length are each at most kMaxSeconds, so layers alone cannot pass this
    // limit; repeats can.
    if (end > 2 * kMaxSeconds) r.fail("layers", "the sound would last longer than " + std::to_string(int(2 * kMaxSeconds)) + " s");
    return recipe;
}

// `path` doubles as the source, so it heads the error messages and supplies the name when the
// recipe has none. A file that cannot be read throws AudioError too.
SoundRecipe SoundRecipe::load(const std::string& path) {
    std::string text, error;
    if (!readRegularFile(path, kMaxFileBytes, text, error))
        throw AudioError(path + ": cannot read the recipe: " + error);
    return parse(text, path);
}

}  // namespace hunt
