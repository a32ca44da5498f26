#include "ProcessMemory.hpp"
#include "app/HeapTrim.hpp"

#include <QTest>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
constexpr std::size_t BlockSize = 16 * 1024;
constexpr std::size_t Blocks = 4096; // 64 MiB in blocks the allocator keeps in its heap, not in maps of their own
} // namespace

class TestHeapTrim : public QObject {
    Q_OBJECT

private slots:
    // What a start freed in the middle of the heap, below blocks still in use, stays with the process until the
    // trim gives it back.
    void theFreedHeapGoesBackAfterTheDelay() {
        std::vector<char *> blocks;
        for (std::size_t block = 0; block < Blocks; ++block) {
            blocks.push_back(static_cast<char *>(std::malloc(BlockSize)));
            std::memset(blocks.back(), 1, BlockSize);
        }
        // Held above the freed blocks, so that the heap's top stays in use and freeing alone cannot shrink it.
        char *pin = static_cast<char *>(std::malloc(BlockSize));
        std::memset(pin, 1, BlockSize);
        for (char *block : blocks)
            std::free(block);
        const long freed = ownMemoryKiB("RssAnon");
        QVERIFY(freed > 0);

        HeapTrim trim(std::chrono::milliseconds(10), nullptr);
        trim.start();
        QTRY_VERIFY_WITH_TIMEOUT(ownMemoryKiB("RssAnon") < freed - 48 * 1024, 2000);
        std::free(pin);
    }
};

QTEST_GUILESS_MAIN(TestHeapTrim)
#include "tst_heaptrim.moc"
