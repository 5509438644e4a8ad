#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioError.h"
#include "engine/audio/OggFile.h"

using namespace hunt;

// Recordings damaged where stb_vorbis reads them unguarded (found by fuzzing): each is refused with
// a message, and under the sanitizers nothing leaks, and nothing is read or written out of bounds.
TEST(OggFile, DamagedHeadersAreRefusedCleanly) {
    struct Case {
        const char* file;
        const char* says;
    };
    const Case cases[] = {
        {"setup_stops_halfway", "not an Ogg Vorbis file"},   // stb_vorbis lost a setup allocation here
        {"too_many_comments", "comment header is damaged"},  // it read a comment list it had no room for
        {"comment_length_past_2gb", "comment header is damaged"},  // it wrote before a comment's buffer
    };
    for (const Case& c : cases) {
        const std::string path = std::string(HUNT_TEST_FIXTURES) + "/damaged_ogg/" + c.file + ".ogg";
        try {
            OggFile::probe(OggFile::readBytes(path), path);
            ADD_FAILURE() << c.file << " was taken";
        } catch (const AudioError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.file << ": " << e.what();
        }
        EXPECT_THROW(OggFile::read(path), AudioError) << c.file;
    }
}
