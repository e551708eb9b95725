// The thumbprints of a revocation or trust list: computed at once for a small
// list, by a worker for a large one, on demand for whatever reads them before
// the worker is done, and the same texts every way.

#include <gtest/gtest.h>

#include "documents/documents_support.h"
#include "documents/list_thumbprints.h"

using namespace zentrova;
using documents_testing::HeldWorkers;
using documents_testing::readFixture;

namespace {

SharedBytes encoding(const std::string& fixture) {
  return std::make_shared<const std::vector<uint8_t>>(readFixture(fixture));
}

}  // namespace

TEST(ListThumbprints, SmallListsAtOnceLargeOnesByOneWorkerWithTheSameTexts) {
  const SharedBytes bytes = encoding("crl_two_entries_reason.der");
  const ThumbprintTexts direct = ComputeThumbprintTexts(*bytes);
  EXPECT_EQ(direct.SHA1HASH.size(), 20u * 3 - 1);
  EXPECT_EQ(direct.MD5HASH.size(), 16u * 3 - 1);

  const ListThumbprints small(bytes);
  EXPECT_FALSE(small.Pending());
  EXPECT_EQ(small.Shown().SHA1HASH, direct.SHA1HASH);
  EXPECT_EQ(small.Shown().MD5HASH, direct.MD5HASH);

  // Larger than the bound: pending until a worker's texts are taken.
  ListThumbprints large(bytes, bytes->size() - 1);
  EXPECT_TRUE(large.Pending());
  EXPECT_EQ(large.Shown().SHA1HASH, kComputing);
  EXPECT_EQ(large.Shown().MD5HASH, kComputing);
  HeldWorkers workers;
  const int identity = 0;
  large.Start(workers, &identity);
  large.Start(workers, &identity);  // one worker, however often the tab is filled
  ASSERT_EQ(workers.thumbprints.size(), 1u);
  EXPECT_EQ(workers.thumbprints[0].encoding, bytes);  // shared, not copied
  EXPECT_EQ(workers.thumbprints[0].identity, &identity);
  EXPECT_FALSE(large.Take());  // not finished yet
  EXPECT_TRUE(large.Pending());

  ThumbprintsHandOver& handOver = *workers.thumbprints[0].handOver;
  const ThumbprintTexts worked = ComputeThumbprintTexts(*workers.thumbprints[0].encoding);
  handOver.SHA1HASH = worked.SHA1HASH;
  handOver.MD5HASH = worked.MD5HASH;
  handOver.Finished.store(true);
  EXPECT_TRUE(large.Take());
  EXPECT_FALSE(large.Take());
  EXPECT_FALSE(large.Pending());
  EXPECT_EQ(large.Shown().SHA1HASH, direct.SHA1HASH);
  EXPECT_EQ(large.Shown().MD5HASH, direct.MD5HASH);
  large.Start(workers, &identity);
  EXPECT_EQ(workers.thumbprints.size(), 1u);  // nothing left to compute
}

TEST(ListThumbprints, ComputedOnThisThreadWhenNoWorkerStartsOrWhenAskedFirst) {
  const SharedBytes bytes = encoding("catalog_members_name_values.cat");
  const ThumbprintTexts direct = ComputeThumbprintTexts(*bytes);

  HeldWorkers refusing;
  refusing.refuse = true;
  ListThumbprints lonely(bytes, 0);
  lonely.Start(refusing, nullptr);
  EXPECT_FALSE(lonely.Pending());
  EXPECT_EQ(lonely.Shown().SHA1HASH, direct.SHA1HASH);

  // A reader asks while a worker runs: the texts at once, the worker told to
  // post nothing, and its later result changes nothing. The list may be const
  // to the reader.
  HeldWorkers workers;
  ListThumbprints asked(bytes, 0);
  asked.Start(workers, nullptr);
  const ListThumbprints& reader = asked;
  EXPECT_EQ(reader.Texts().MD5HASH, direct.MD5HASH);
  EXPECT_FALSE(asked.Pending());
  EXPECT_EQ(asked.Shown().MD5HASH, direct.MD5HASH);
  ThumbprintsHandOver& handOver = *workers.thumbprints.at(0).handOver;
  EXPECT_TRUE(handOver.Terminated.load());
  handOver.SHA1HASH = L"00";
  handOver.Finished.store(true);
  EXPECT_FALSE(asked.Take());
  EXPECT_EQ(asked.Shown().SHA1HASH, direct.SHA1HASH);
  // Before any worker, too.
  const ListThumbprints unstarted(bytes, 0);
  EXPECT_EQ(unstarted.Texts().SHA1HASH, direct.SHA1HASH);

  // A list closed while its worker runs tells the worker so.
  std::shared_ptr<ThumbprintsHandOver> running;
  {
    ListThumbprints closed(bytes, 0);
    closed.Start(workers, nullptr);
    running = workers.thumbprints.back().handOver;
  }
  EXPECT_TRUE(running->Terminated.load());
}
