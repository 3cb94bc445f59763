// Tests of the analogy check: the rule table, the verdict for chosen subjects, the agreement of
// the indexed check with the plain walk through the table, and what CheckAnalogy does to the
// run state.
#include "analogy/analogy_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "analogy/analogy_rules.h"
#include "output/output_stream.h"
#include "base/run_state.h"
#include "support/memory_files.h"

namespace udcsplit {
namespace {

using udcsplit::testing::MemorySink;

// The analogy rules in list order, exactly as the cataloguing rules give them: the rule number,
// then each term as prefix length, comparison and literal, two terms joined by "and".
constexpr std::string_view kRuleList = R"rules(
1. 9 = "-036.6'75"
2. 4 = "-034"
3. 6 >= "-036.4" and 6 <= "-036.8"
4. 6 >= "-037.1" and 6 <= "-037.3"
5. 6 = "-039.6"
6. 6 = "-039.7"
7. 3 = "002"
8. 6 = "061.46"
9. 4 = "3-05"
10. 4 = "3.07"
11. 4 = "3.08"
12. 6 = "331.08"
13. 7 = "336.647"
14. 7 = "336.648"
15. 10 >= "338.45.025" and 10 <= "338.45.028"
16. 10 >= "338.47.025" and 10 <= "338.47.028"
17. 10 >= "338.48.025" and 10 <= "338.48.028"
18. 9 = "339.5.012"
19. 6 = "364.07"
20. 8 = "368.9.06"
21. 9 = "368.941.2"
22. 9 = "368.941.4"
23. 7 = "368.942"
24. 7 = "368.943"
25. 11 = "368.944.062"
26. 7 = "368.945"
27. 7 = "369.062"
28. 7 = "369.064"
29. 9 = "369.231.2"
30. 7 = "369.232"
31. 7 = "369.233"
32. 7 = "369.235"
33. 9 >= "369.235.1" and 9 <= "369.235.8"
34. 7 = "369.252"
35. 7 = "369.253"
36. 7 = "369.262"
37. 7 = "369.264"
38. 7 = "369.265"
39. 5 = "369.8"
40. 4 = "37.7"
41. 4 = "37.8"
42. 5 = "372.8"
43. 5 = "373.1"
44. 6 = "373.21"
45. 6 = "373.31"
46. 6 = "373.41"
47. 6 = "373.51"
48. 6 = "378.12"
49. 7 = "378.141"
50. 7 = "378.147"
51. 6 = "378.16"
52. 6 = "378.17"
53. 6 = "378.18"
54. 9 >= "378.60" and 9 <= "378.69"
55. 6 = "379.81"
56. 8 = "531.7.08"
57. 8 >= "532.5.01" and 8 <= "532.5.08"
58. 7 >= "539.382" and 7 <= "539.387"
59. 5 = "54.06"
60. 5 = "54.08"
61. 6 >= "541.08" and 7 <= "541.083"
62. 6 = "542.41"
63. 6 = "542.45"
64. 6 = "542.46"
65. 6 = "542.47"
66. 6 = "542.48"
67. 6 = "542.49"
68. 5 = "542.6"
69. 6 = "542.74"
70. 6 = "542.76"
71. 6 = "542.8"
72. 5 = "542.9"
73. 6 = "543.08"
74. 7 = "543.621"
75. 7 = "543.631"
76. 7 = "543.641"
77. 5 = "546-1"
78. 5 = "546-3"
79. 5 = "546-4"
80. 6 = "546.08"
81. 6 = "546.18"
82. 6 = "546.19"
83. 6 = "546.23"
84. 7 >= "546.241" and 7 <= "546.248"
85. 7 = "546.249"
86. 7 = "546.289"
87. 7 = "547.1'1"
88. 6 = "547.27"
89. 7 = "547.284"
90. 7 = "547.313"
91. 7 = "547.314"
92. 7 = "547.459"
93. 5 = "548-1"
94. 5 = "549-1"
95. 6 >= "549.01" and 6 <= "549.08"
96. 7 = "549.902"
97. 8 = "550.8.08"
98. 7 = "551.433"
99. 7 = "561"
100. 3 >= "562" and 3 <= "569"
101. 9 = "575.852'1"
102. 9 = "575.853'3"
103. 6 = "576.88"
104. 7 >= "576.892" and 7 <= "576.899"
105. 5 = "577.0"
106. 5 = "577'3"
107. 7 = "577.2'1"
108. 7 = "577.2'3"
109. 7 = "577.3.0"
110. 7 = "577.3'3"
111. 9 = "577.332'1"
112. 9 = "577.333'1"
113. 9 = "577.343'1"
114. 5 = "578.1"
115. 7 = "578.2'2"
116. 6 = "548.52"
117. 6 = "548.53"
118. 6 >= "579.01" and 6 <= "579.09"
119. 9 = "579.222'1"
120. 8 = "579.23'3"
121. 8 >= "579.25'1" and 8 <= "579.25'8"
122. 8 >= "579.26'2" and 8 <= "579.26'9"
123. 5 = "58.08"
124. 5 = "581.2"
125. 6 = "581.84"
126. 5 = "59.09"
127. 6 >= "591.21" and 6 <= "591.28"
128. 7 = "615.032"
129. 7 = "615.2'1"
130. 7 >= "615.2'2" and 7 <= "615.2'9"
131. 7 = "615.361"
132. 7 = "615.362"
133. 9 = "616-002.8"
134. 9 = "616-002.9"
135. 9 = "616-008.1"
136. 9 = "616-008.9"
137. 7 = "616-018"
138. 6 = "616-05"
139. 7 = "616-073"
140. 7 = "616-083"
141. 7 = "616-084"
142. 7 = "616-085"
143. 7 = "616.152"
144. 9 >= "616.153.2" and 9 <= "616.153.9"
145. 5 = "62-03"
146. 5 = "62-05"
147. 7 = "62-403"
148. 7 = "62-404"
149. 5 = "62-81"
150. 4 = "62-9"
151. 8 = "620.1.08"
152. 5 >= "621-1" and 5 <= "621-3"
153. 5 >= "621-5" and 5 <= "621-9"
154. 8 = "621.3.08"
155. 9 = "621.41.01"
156. 9 >= "621.458'3" and 9 <= "621.458'7"
157. 8 = "621.5.02"
158. 7 >= "621.7-1" and 7 <= "621.7-9"
159. 7 = "621.826"
160. 8 = "621.87.0"
161. 9 = "621.879.0"
162. 7 >= "621.9-1" and 7 <= "621.9-1"
163. 8 = "621.9.01"
164. 5 >= "622-1" and 5 <= "622-9"
165. 7 = "622.7-9"
166. 7 = "622.7'1"
167. 5 >= "623-1" and 5 <= "623-9"
168. 5 >= "624-2" and 5 <= "624-9"
169. 10 >= "624.012.11" and 10 <= "624.012.12"
170. 6 = "624.03"
171. 6 = "624.05"
172. 11 = "624.072.2-4"
173. 6 = "624.12"
174. 9 = "624.21.01"
175. 9 = "624.21.03"
176. 9 = "624.21.07"
177. 9 >= "624.91.01" and 9 <= "624.91.07"
178. 8 >= "625.7.05" and 8 <= "625.8.05"
179. 6 = "627.02"
180. 6 = "627.05"
181. 8 = "627.8.01"
182. 8 = "627.8.05"
183. 8 = "628.03.0"
184. 7 = "628.316"
185. 7 >= "629.1-1" and 7 <= "629.1-3"
186. 7 >= "629.1-5" and 7 <= "629.1-9"
187. 9 = "629.1.073"
188. 9 >= "629.11.02" and 10 <= "629.11.098"
189. 7 = "629.114"
190. 9 >= "629.12.02" and 10 <= "629.12.098"
191. 9 >= "629.124.6" and 9 <= "629.124.9"
192. 7 >= "629.4-1" and 7 <= "629.4-9"
193. 9 = "629.422.1"
194. 9 = "629.422.2"
195. 11 >= "629.422.1-1" and 11 <= "629.422.1-9"
196. 9 = "629.423.1"
197. 9 = "629.423.2"
198. 9 = "629.424-8"
199. 9 = "629.424.1"
200. 7 = "629.426"
201. 4 >= "63-1" and 4 <= "63-9"
202. 7 = "631.017"
203. 6 >= "632.42" and 6 <= "632.49"
204. 6 >= "632.62" and 6 <= "632.69"
205. 6 >= "632.71" and 6 <= "632.79"
206. 5 = "633-1"
207. 5 = "633-2"
208. 6 = "633.52"
209. 6 = "633.58"
210. 6 = "633.85"
211. 6 = "633.94"
212. 5 = "634-1"
213. 5 = "634-2"
214. 6 >= "634.01" and 6 <= "634.09"
215. 5 = "635-1"
216. 5 = "635-2"
217. 6 = "635.03"
218. 9 >= "636.086.1" and 9 <= "636.086.4"
219. 7 >= "636.741" and 7 <= "636.747"
220. 7 >= "636.751" and 7 <= "636.756"
221. 7 = "637.043"
222. 7 = "637.044"
223. 7 = "637.046"
224. 7 = "637.047"
225. 7 = "637.049"
226. 5 = "637'6"
227. 5 = "637'7"
228. 5 = "637'8"
229. 7 >= "637.4'6" and 7 <= "637.4'7"
230. 5 = "64.05"
231. 8 >= "648.06-1" and 8 <= "648.06-9"
232. 6 >= "641.01" and 6 <= "641.09"
233. 6 >= "641.42" and 6 <= "641.44"
234. 6 = "641.45"
235. 9 = "641.53.06"
236. 6 = "645.15"
237. 6 = "645.23"
238. 7 = "645.4-1"
239. 8 = "646.4.05"
240. 6 = "648.01"
241. 6 = "648.03"
242. 6 = "648.04"
243. 6 = "648.05"
244. 6 = "648.06"
245. 6 = "648.07"
246. 6 = "656.33"
247. 6 = "656.34"
248. 6 = "656.35"
249. 5 = "656.4"
250. 5 = "657.0"
251. 8 = "657.6.01"
252. 5 = "658.0"
253. 9 = "658.14.01"
254. 7 = "658.147"
255. 6 >= "658.31" and 6 <= "658.35"
256. 8 = "658.5.01"
257. 8 = "658.62.0"
258. 7 = "658.7.0"
259. 7 = "658.8.0"
260. 7 = "659.1.0"
261. 7 = "659.4.0"
262. 4 >= "66-2" and 4 <= "66-8"
263. 8 >= "66-911.3" and 8 <= "66-911.6"
264. 6 = "66-926"
265. 6 = "66-927"
266. 6 = "66.018"
267. 6 = "66.019"
268. 11 >= "66.047.92-2" and 11 <= "66.047.92-8"
269. 9 >= "66.074.91" and 9 <= "66.074.93"
270. 8 = "66.081.3"
271. 8 = "66.087.7"
272. 8 = "66.094.4"
273. 10 = "66.095.712"
274. 10 = "66.095.713"
275. 8 = "661.15'7"
276. 8 = "661.15'9"
277. 9 = "661.187-4"
278. 5 = "661.8"
279. 7 = "661.811"
280. 9 >= "664.9.022" and 9 <= "664.9.047"
281. 6 = "664.97"
282. 5 >= "665-1" and 5 <= "665-9"
283. 6 >= "665.01" and 6 <= "665.09"
284. 7 = "665.328"
285. 7 = "665.338"
286. 7 = "665.348"
287. 7 = "665.528"
288. 5 = "666-4"
289. 9 = "666.1.016"
290. 11 = "666.1.037.5"
291. 9 = "666.11.01"
292. 9 = "666.11.02"
293. 9 = "666.3.019"
294. 9 = "666.3.041"
295. 9 = "666.3.042"
296. 7 = "666.9-4"
297. 8 = "666.9.01"
298. 8 = "666.9.04"
299. 9 = "666.97.01"
300. 5 = "667.6"
301. 9 = "667.633.2"
302. 7 = "667.644"
303. 7 = "667.645"
304. 7 = "667.646"
305. 9 = "667.647.2"
306. 9 = "667.653.2"
307. 7 = "667.654"
308. 7 = "667.656"
309. 9 = "667.657.2"
310. 9 = "667.661.2"
311. 4 = "669."
312. 5 >= "67-01" and 5 <= "67-09"
313. 6 = "672.88"
314. 5 = "674-4"
315. 9 >= "674.031.5" and 9 <= "674.031.9"
316. 5 >= "675-1" and 5 <= "675-9"
317. 7 >= "675.011" and 7 <= "675.013"
318. 10 = "675.92.029"
319. 9 = "675.92.05"
320. 9 = "675.92.06"
321. 9 = "675.019.1"
322. 9 = "675.019.3"
323. 5 >= "677-2" and 5 <= "677-8"
324. 6 = "677.02"
325. 14 = "677.027.625.14"
326. 7 = "677.047"
327. 9 = "677.047.1"
328. 9 = "677.047.2"
329. 9 = "677.047.4"
330. 9 = "677.047.5"
331. 9 = "677.047.6"
332. 8 >= "677.05-1" and 8 <= "677.05-9"
333. 10 = "677.054.33"
334. 10 = "677.054.35"
335. 7 = "677.077"
336. 9 = "677.21.07"
337. 9 = "677.37.07"
338. 7 = "677.494"
339. 6 = "677.55"
340. 7 = "678.016"
341. 7 = "678.017"
342. 7 = "678.019"
343. 7 = "678.057"
344. 6 = "678.09"
345. 7 = "678.747"
346. 6 = "679.85"
347. 6 = "679.86"
348. 6 = "679.87"
349. 8 >= "681.11-1" and 8 <= "681.11-9"
350. 8 = "681.2.08"
351. 7 >= "681.3-1" and 7 <= "681.3-9"
352. 8 = "681.3.07"
353. 8 = "681.3.08"
354. 8 = "681.5.08"
355. 8 >= "681.51'1" and 8 <= "681.51'4"
356. 8 >= "681.52'1" and 8 <= "681.52'4"
357. 8 >= "681.53'1" and 8 <= "681.53'4"
358. 8 >= "681.58'1" and 8 <= "681.58'4"
359. 7 >= "681.7-1" and 7 <= "681.7-9"
360. 8 = "681.7.08"
361. 7 >= "681.816" and 7 <= "681.819"
362. 8 = "684.4.03"
363. 9 = "685.34.03"
364. 9 = "685.341.3"
365. 8 = "686.1.01"
366. 8 = "686.1.02"
367. 4 >= "69-1" and 4 <= "69-9"
368. 5 = "69.04"
369. 5 = "69.07"
370. 5 = "691-4"
371. 6 = "691.21"
372. 6 = "691.22"
373. 6 = "691.26"
374. 6 >= "691.61" and 6 <= "691.62"
375. 6 >= "691.71" and 6 <= "691.78"
376. 6 = "691.88"
377. 6 = "694.14"
378. 5 = "694.4"
379. 8 = "694.4.07"
380. 5 = "694.5"
381. 10 = "696.4.48-6"
382. 6 = "697.51"
383. 6 = "711.55"
384. 6 = "72.025"
385. 5 = "72.03"
386. 8 = "72.04.01"
387. 8 = "72.04.03"
388. 7 = "721.011"
389. 6 = "727.12"
390. 5 = "73.04"
391. 10 = "745/749.04"
392. 5 = "75.03"
393. 5 = "75.04"
394. 5 = "77.04"
395. 5 = "77.09"
396. 6 = "776.07"
397. 9 >= "778.14.01" and 9 <= "778.14.08"
398. 5 = "78.03"
399. 5 = "78.06"
400. 5 = "78.07"
401. 8 = "78.082.4"
402. 9 >= "78.087.32" and 9 <= "78.087.39"
403. 9 >= "78.087.62" and 9 <= "78.087.67"
404. 6 >= "79.071" and 6 <= "79.072"
405. 6 >= "79.091" and 6 <= "79.097"
406. 8 >= "791.43-1" and 8 <= "791.43-9"
407. 9 = "791.43.01"
408. 9 = "791.43.03"
409. 9 = "791.43.04"
410. 6 = "792.01"
411. 6 = "792.03"
412. 6 = "792.07"
413. 6 = "792.09"
414. 6 = "792.24"
415. 3 >= "802" and 3 <= "809"
416. 9 = "802/809-0"
417. 4 = "82-0"
418. 5 = "82-32"
419. 5 = "82.07"
420. 6 = "903.03"
421. 4 >= "908." and 5 <= "908.9"
422. 5 >= "913.2" and 5 <= "913.9"
423. 3 >= "914" and 3 <= "919"
424. 3 >= "92."
425. 5 >= "931.5" and 4 <= "939"
426. 3 >= "941" and 3 <= "999"
)rules";

// One parsed line of kRuleList. The literals in `terms` are views into the storage vector given to
// ParseRuleList, so a ListedRule must not outlive that vector.
struct ListedRule {
  int number = 0;
  std::vector<AnalogyTerm> terms;
};

// An unknown sign is recorded as a test failure and then read as "<=", because the function has to
// return some value. The fatal ASSERT macros can't be used here, since they need a function that
// returns void.
AnalogyComparison ComparisonOf(const std::string& sign) {
  if (sign == "=") return kEqual;
  if (sign == ">=") return kAtOrAbove;
  EXPECT_EQ(sign, "<=");
  return kAtOrBelow;
}

// Literals are kept in `storage` so that the terms can point into it.
std::vector<ListedRule> ParseRuleList(std::vector<std::string>& storage) {
  std::vector<ListedRule> rules;
  // The raw string opens with a newline, so the first line read is empty; the check for empty
  // lines in the loop skips it.
  std::istringstream lines{std::string(kRuleList)};
  std::string line;
  // The reserve keeps the views valid. If the vector grew, its strings would move, and short
  // strings commonly keep their characters inside the string object itself, so views taken earlier
  // would dangle. The list holds 338 + 2 * 87 + 1 = 513 literals, well under 1000; a list that
  // outgrows the reserve needs a larger number here.
  storage.reserve(1000);
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    std::istringstream in(line);
    ListedRule rule;
    // Reading the number as an int stops at the dot, so "61." gives 61 and leaves '.' for this
    // variable.
    char dot = 0;
    in >> rule.number >> dot;
    EXPECT_EQ(dot, '.') << line;
    // One pass reads one term. For rule 3 the first pass takes 6, ">=" and "-036.4" and then finds
    // "and"; the second takes 6, "<=" and "-036.8", finds no further word and leaves the loop.
    for (;;) {
      int n = 0;
      std::string sign;
      std::string literal;
      in >> n >> sign >> std::quoted(literal);
      // A malformed term is reported without stopping the parse. The stream stays in its failed
      // state, so the read of the joining word below fails too and the loop ends instead of
      // spinning.
      EXPECT_FALSE(in.fail()) << line;
      storage.push_back(literal);
      // The term views the stored copy, not `literal`, which is destroyed at the end of this pass.
      // The cast is needed because braces reject an implicit narrowing from int to uint8_t.
      rule.terms.push_back({static_cast<uint8_t>(n), ComparisonOf(sign), storage.back()});
      std::string word;
      if (!(in >> word)) break;
      EXPECT_EQ(word, "and") << line;
    }
    rules.push_back(rule);
  }
  return rules;
}

// Turns a comparison into its sign, so that a failed expectation prints "=" or ">=" instead of a
// bare enum value. The "?" is reached for a value outside the three cases.
const char* ComparisonName(AnalogyComparison c) {
  switch (c) {
    case kEqual:
      return "=";
    case kAtOrAbove:
      return ">=";
    case kAtOrBelow:
      return "<=";
  }
  return "?";
}

// Compares the compiled table with the parsed text, term by term and in order. `storage` is
// declared before `listed` and lives as long as the test, which the views inside `listed` depend
// on.
TEST(AnalogyRuleTable, HoldsTheListedRulesInOrder) {
  std::vector<std::string> storage;
  const std::vector<ListedRule> listed = ParseRuleList(storage);
  // Both sizes are fatal checks because the loop below uses one index for both containers; with a
  // shorter table it would read past the end.
  ASSERT_EQ(listed.size(), 426u);
  ASSERT_EQ(kAnalogyRules.size(), 426u);
  for (size_t i = 0; i < listed.size(); ++i) {
    SCOPED_TRACE("rule " + std::to_string(i + 1));
    // The number written in the text must match its position, so two swapped lines in the list are
    // caught here even though the total is still 426.
    ASSERT_EQ(listed[i].number, static_cast<int>(i + 1));
    const AnalogyRule& rule = kAnalogyRules[i];
    // This has to be fatal as well: the inner loop runs over the listed terms and indexes the
    // table's terms with the same `t`.
    ASSERT_EQ(rule.termCount, listed[i].terms.size());
    for (size_t t = 0; t < listed[i].terms.size(); ++t) {
      const AnalogyTerm& want = listed[i].terms[t];
      const AnalogyTerm& got = rule.terms[t];
      EXPECT_EQ(got.prefixLength, want.prefixLength) << "term " << t + 1;
      // EXPECT_STREQ compares the characters. EXPECT_EQ on two C strings would compare their
      // addresses.
      EXPECT_STREQ(ComparisonName(got.comparison), ComparisonName(want.comparison))
          << "term " << t + 1;
      EXPECT_EQ(got.literal, want.literal) << "term " << t + 1;
    }
  }
}

// Sorts the rules into shapes and pins how many there are of each: 338 + 87 + 1 = 426. Adding a
// rule, or changing one from "=" to a range, makes these counts fail until they are updated along
// with the list.
TEST(AnalogyRuleTable, HasThreeShapesOfRule) {
  int singleEqual = 0;
  int ranges = 0;
  int singleAtOrAbove = 0;
  int otherShapes = 0;
  size_t atOrAboveIndex = 0;
  for (size_t i = 0; i < kAnalogyRules.size(); ++i) {
    const AnalogyRule& rule = kAnalogyRules[i];
    // The range branch below wants the lower bound as its first term. A rule with "<=" before ">="
    // would describe the same range but count among the other shapes, which must stay at 0.
    if (rule.termCount == 1 && rule.terms[0].comparison == kEqual) {
      ++singleEqual;
    } else if (rule.termCount == 2 && rule.terms[0].comparison == kAtOrAbove &&
               rule.terms[1].comparison == kAtOrBelow) {
      ++ranges;
    } else if (rule.termCount == 1 && rule.terms[0].comparison == kAtOrAbove) {
      ++singleAtOrAbove;
      // Keeps the position of the last open-ended rule found. It identifies a single rule because
      // the count of such rules is expected to be 1.
      atOrAboveIndex = i;
    } else {
      ++otherShapes;
    }
    for (int t = 0; t < rule.termCount; ++t) {
      const AnalogyTerm& term = rule.terms[t];
      SCOPED_TRACE("rule " + std::to_string(i + 1) + " term " + std::to_string(t + 1));
      EXPECT_GE(term.prefixLength, 3);
      EXPECT_LE(term.prefixLength, 14);
      EXPECT_GE(term.literal.size(), 3u);
      EXPECT_LE(term.literal.size(), 14u);
      // Finding nothing outside this set means that literals consist of digits and these four
      // marks. So the space, '(', ':', 'A' and byte 0xE9 used in the agreement tests below are
      // foreign to all literals.
      EXPECT_EQ(term.literal.find_first_not_of("0123456789.-'/"), std::string_view::npos);
    }
  }
  EXPECT_EQ(singleEqual, 338);
  EXPECT_EQ(ranges, 87);
  EXPECT_EQ(singleAtOrAbove, 1);
  EXPECT_EQ(otherShapes, 0);
  // The index counts from 0 and the list from 1, so index 423 is rule 424.
  EXPECT_EQ(atOrAboveIndex + 1, 424u);
}

// Subjects and the number of the first rule that holds for them, 0 when none does.
struct FirstRuleCase {
  std::string_view subject;
  int rule;
};

// Comparison is bytewise, and a string that is a proper prefix of another sorts below it. Rule 54
// takes up to 9 bytes: "378.685" lies between "378.60" and "378.69", but "378.691" is above the
// upper bound and "378.6" below the lower one. In rule 61, "541.084" passes on its first six bytes
// and fails on seven, being above "541.083". "541.08\xe9" shows why bytes must be unsigned: as a
// signed value 0xE9 would sort below '3' and the rule would hold.
constexpr FirstRuleCase kFirstRuleCases[] = {
    // Equality with n equal to the literal's length: the subject begins with the literal.
    {"002", 7},
    {"002-05", 7},
    {"00", 0},
    {"0", 0},
    {"", 0},
    {"3.07(439)", 10},
    {"3.07", 10},
    {"3.0", 0},
    {"3-05", 9},
    {"3-0", 0},
    {"616-05", 138},
    {"616-051", 138},
    {"616-006", 0},
    {"615.032", 128},
    {"615.0321", 128},
    {"615.03", 0},
    {"629.422.1", 193},
    {"629.422.15", 193},
    {"669.", 311},
    {"669.1", 311},
    {"669", 0},
    {"745/749.04", 391},
    {"745/749.0", 0},
    {"621.41.01", 155},
    {"621.3(075)", 0},
    {"621.3", 0},
    // Equality with n larger than the literal: only the literal itself.
    {"561", 99},
    {"561.1", 0},
    {"561(075)", 0},
    {"542.8", 71},
    {"542.81", 0},
    {"542.8(075)", 0},
    {"62-403", 147},
    {"62-4031", 0},
    {"62-404", 148},
    {"62-404(075)", 0},
    // Ranges; the bounds are inclusive and compare the prefix, not the whole subject.
    {"-036.4", 3},
    {"-036.5", 3},
    {"-036.85", 3},
    {"-036.9", 0},
    {"-036.3", 0},
    {"-036.6'75", 1},
    {"-036.6'7", 3},
    {"-034", 2},
    {"-0345", 2},
    {"-037.2", 4},
    {"-039.6", 5},
    {"-03", 0},
    {"-0", 0},
    {"-05", 0},
    {"378.60", 54},
    {"378.685", 54},
    {"378.69", 54},
    {"378.691", 0},
    {"378.6", 0},
    {"562", 100},
    {"569.9", 100},
    {"56", 0},
    {"570", 0},
    {"621-1", 152},
    {"621-3", 152},
    {"621-4", 0},
    {"621-5", 153},
    {"621-", 0},
    {"621.9-1", 162},
    {"621.9-12", 162},
    {"621.9-2", 0},
    {"369.235.5", 32},
    {"677.027.625.14", 324},
    {"802/809-0", 415},
    {"809.1", 415},
    {"801", 0},
    {"810", 0},
    // Ranges whose two terms have different prefix lengths.
    {"541.08", 61},
    {"541.083", 61},
    {"541.0831", 61},
    {"541.084", 0},
    {"541.09", 0},
    {"541.07", 0},
    {"629.11.02", 188},
    {"629.11.098", 188},
    {"629.11.0985", 188},
    {"629.11.099", 0},
    {"629.11.1", 0},
    {"629.12.05", 190},
    {"908.", 421},
    {"908.9", 421},
    {"908.95", 421},
    {"908", 0},
    {"913.5", 422},
    {"913.1", 0},
    {"914", 423},
    {"919", 423},
    // Rule 424 is open upwards: every subject whose first three bytes are at or above "92.".
    {"92.", 424},
    {"92.5", 424},
    {"930", 424},
    {"940.1", 424},
    {"941", 424},
    {"999", 424},
    {"92", 0},
    {"A", 424},
    {"Duna", 424},
    // Bytes above 127 compare as unsigned values, above every digit.
    {"\xe9", 424},
    {"\x80", 424},
    {"9\xe9", 424},
    {"541.08\xe9", 0},
    {"378.6\xe9", 0},
    {"-036.\xe9", 0},
    // No literal begins with ".".
    {".", 0},
    {".00", 0},
    {".000.5", 0},
    {".004", 0},
};

TEST(FirstHoldingRule, FindsTheFirstRuleThatHoldsInListOrder) {
  for (const FirstRuleCase& c : kFirstRuleCases) {
    SCOPED_TRACE("subject \"" + std::string(c.subject) + "\"");
    // FirstHoldingRule returns an index from 0, or -1 when no rule holds. Adding 1 turns that into
    // the list's numbering, with 0 for none.
    EXPECT_EQ(FirstHoldingRule(c.subject) + 1, c.rule);
    EXPECT_EQ(AnyAnalogyRuleHolds(c.subject), c.rule != 0);
  }
}

// Rules that an earlier rule covers never come first, so they are looked at one by one.
struct SingleRuleCase {
  int rule;
  std::string_view subject;
  bool holds;
};

// Rule 425 joins terms of different lengths. "939" passes its upper bound, but "939.1" is cut to
// "939.", which is longer than "939" and therefore above it. "935" passes the lower bound "931.5"
// on its third byte. The empty subject sorts below all literals, so it fails "=" and ">=" and
// could pass only "<=", which is why rules 7, 424 and 426 reject it.
constexpr SingleRuleCase kSingleRuleCases[] = {
    {33, "369.235.1", true},
    {33, "369.235.5", true},
    {33, "369.235.8", true},
    {33, "369.235.9", false},
    {33, "369.235", false},
    {325, "677.027.625.14", true},
    {325, "677.027.625.145", true},
    {325, "677.027.625.1", false},
    {416, "802/809-0", true},
    {416, "802/809-05", true},
    {416, "802/809", false},
    {425, "931.5", true},
    {425, "935", true},
    {425, "939", true},
    {425, "939.1", false},
    {425, "939(075)", false},
    {425, "931.4", false},
    {426, "941", true},
    {426, "999.9", true},
    {426, "940", false},
    {426, "", false},
    {424, "", false},
    {7, "", false},
};

TEST(RuleHolds, ComparesThePrefixOfEachTerm) {
  for (const SingleRuleCase& c : kSingleRuleCases) {
    SCOPED_TRACE("rule " + std::to_string(c.rule) + ", subject \"" + std::string(c.subject) + "\"");
    // The rule is handed over directly, so an earlier rule that also matches has no influence. The
    // case gives the list number, hence the minus 1.
    EXPECT_EQ(RuleHolds(kAnalogyRules[static_cast<size_t>(c.rule - 1)], c.subject), c.holds);
  }
}

// The indexed check must give the verdict of the walk through the whole table.
class IndexAgreement {
 public:
  // Runs both checks on one subject and notes a disagreement, with the table walk as the
  // reference. It asserts nothing itself, so a test has to call Expect() after its last Check().
  void Check(const std::string& subject) {
    // A subject seen before is dropped, so the counters count distinct subjects. The generated
    // edits repeat often: removing the first or the second byte of "002" gives "02" both times.
    if (!seen_.insert(subject).second) return;
    ++checked_;
    const bool walked = FirstHoldingRule(subject) >= 0;
    if (walked) ++holding_;
    // Stopping at 20 keeps the failure message readable. It can't hide a failure, because one
    // stored entry is enough to fail Expect().
    if (AnyAnalogyRuleHolds(subject) != walked && mismatches_.size() < 20) {
      mismatches_.push_back("\"" + subject + "\" (table walk: " + (walked ? "holds" : "none") +
                            ")");
    }
  }
  // Reports the collected mismatches in a single assertion, one to a line, instead of one failure
  // per subject.
  void Expect() const {
    std::string all;
    for (const std::string& m : mismatches_) all += m + "\n";
    EXPECT_TRUE(mismatches_.empty()) << all;
  }
  int checked() const { return checked_; }
  int holding() const { return holding_; }

 private:
  int checked_ = 0;
  int holding_ = 0;
  std::vector<std::string> mismatches_;
  std::unordered_set<std::string> seen_;
};

// 19 bytes chosen for where they sort against the literals' characters: the space lies below all
// of them, '(' between the apostrophe and '-', ':' directly above '9', 'A' higher still, and 0xE9
// above 127, where a signed comparison would give a different order.
constexpr std::string_view kSubjectBytes = "0123456789.-'/( A:\xe9";

// Tries the empty subject, all strings of one and two bytes from kSubjectBytes (19 + 361), and
// then the prefixes and single-byte edits of each literal, since a verdict tends to change right
// beside a bound. Before duplicates are dropped, a literal of 3 bytes yields 4 prefixes, 3
// removals, 57 replacements and 76 insertions, 140 subjects in all.
TEST(AnyAnalogyRuleHolds, AgreesWithTheTableNearEveryLiteral) {
  IndexAgreement agreement;
  agreement.Check("");
  for (char a : kSubjectBytes) {
    agreement.Check(std::string(1, a));
    // The braces build a string of two characters. With parentheses, `a` would be taken as a
    // repeat count for `b`.
    for (char b : kSubjectBytes) agreement.Check(std::string{a, b});
  }
  for (const AnalogyRule& rule : kAnalogyRules) {
    for (int t = 0; t < rule.termCount; ++t) {
      const std::string literal(rule.terms[t].literal);
      // The bound is inclusive so that the last cut is the whole literal, the exact edge of a
      // rule.
      for (size_t cut = 0; cut <= literal.size(); ++cut) {
        agreement.Check(literal.substr(0, cut));
      }
      for (size_t at = 0; at < literal.size(); ++at) {
        std::string removed = literal;
        removed.erase(at, 1);
        agreement.Check(removed);
        for (char byte : kSubjectBytes) {
          std::string changed = literal;
          // One of the 19 bytes may equal the one already there, which gives back the literal
          // itself; Check() drops it as a repeat.
          changed[at] = byte;
          agreement.Check(changed);
        }
      }
      // Also inclusive, so a byte is appended after the end as well. That separates the two kinds
      // of equality: "0020" still satisfies rule 7, which looks at 3 bytes, while "5610" fails
      // rule 99, which looks at 7.
      for (size_t at = 0; at <= literal.size(); ++at) {
        for (char byte : kSubjectBytes) {
          std::string added = literal;
          added.insert(at, 1, byte);
          agreement.Check(added);
        }
      }
    }
  }
  agreement.Expect();
  // Guards against an empty success: if both checks answered "none" everywhere they would agree,
  // yet this would fail.
  EXPECT_GT(agreement.holding(), agreement.checked() / 10);
}

// The seed is fixed, so a failure can be repeated with the same standard library. The
// distributions are left to the implementation, so another library may draw other subjects. Adding
// or reordering draws changes all the subjects that follow.
TEST(AnyAnalogyRuleHolds, AgreesWithTheTableOnRandomSubjects) {
  std::mt19937 random(20240611u);
  // Both ends are included: 0 gives the empty subject, and 16 goes beyond the longest prefix of 14
  // bytes, so some subjects have a tail that no term looks at.
  std::uniform_int_distribution<size_t> length(0, 16);
  // The upper end is inclusive, so it must be the last valid index, not the size.
  std::uniform_int_distribution<size_t> byte(0, kSubjectBytes.size() - 1);
  // Most subjects start with a digit, as the notations that reach the check do.
  std::uniform_int_distribution<int> digit('0', '9');
  IndexAgreement agreement;
  for (int i = 0; i < 60000; ++i) {
    std::string subject;
    const size_t n = length(random);
    for (size_t k = 0; k < n; ++k) subject.push_back(kSubjectBytes[byte(random)]);
    // Even passes force a leading digit; odd passes get one in about 10 of 19 cases, which makes
    // roughly three quarters of the non-empty subjects. The distribution draws an int because the
    // standard doesn't allow char as its type, hence the cast.
    if (!subject.empty() && i % 2 == 0) subject[0] = static_cast<char>(digit(random));
    agreement.Check(subject);
  }
  agreement.Expect();
  // Demands more than 1000 distinct subjects for which some rule holds, so that the agreement
  // isn't reached on negative verdicts alone.
  EXPECT_GT(agreement.holding(), 1000);
}

// A run state wired to a log in memory. The sink gets the address of `log`, and `state.logFile`
// points at `stream`, so a copied or moved object would still refer to the members of the first
// one; build it in place. `rest` and `outRecord` get recognisable values that must survive the
// call, while the value of `locationLabel` must be replaced by it.
struct CheckedState {
  CheckedState() : stream(std::make_unique<MemorySink>(&log)) {
    state.logFile = &stream;
    state.rest = "621.3(075)";
    state.outRecord = "A1 %621.3";
    state.locationLabel = "Fotablazati szam";
  }
  // Flushes first, so that text the stream still holds has reached `log` before the copy is
  // returned.
  std::string Log() {
    stream.Flush();
    return log;
  }

  // Declared before `stream` on purpose: members are destroyed in reverse order, so the string
  // still exists while the stream and its sink are torn down.
  std::string log;
  OutputStream stream;
  RunState state;
};

TEST(CheckAnalogy, LogsTheAnalogyAndRaisesTheProblemFlagOnAMatch) {
  // These subjects meet rules 7, 2, 10 and 424 in turn, so equality at both ends of the length
  // range and the open-ended rule are covered.
  for (std::string_view subject : {"002-05", "-034", "3.07(439)", "999"}) {
    SCOPED_TRACE("subject \"" + std::string(subject) + "\"");
    // A new state for each subject, so the log compared below holds the text of a single call.
    CheckedState c;
    c.state.analogySubject = subject;
    // Starts lowered, so that a raised flag afterwards can come only from the call.
    c.state.problemFlag = false;
    CheckAnalogy(c.state);
    // Compares the whole log, so a second message, a missing one or a line end other than CR LF
    // would fail.
    EXPECT_EQ(c.Log(), "Problema! Analogias jelzetkepzes. Kulon alprogram dolgozza fel.\r\n");
    EXPECT_TRUE(c.state.problemFlag);
    EXPECT_EQ(c.state.locationLabel, "Kivetelek szubrutin");
    EXPECT_EQ(c.state.analogySubject, subject);
    EXPECT_EQ(c.state.rest, "621.3(075)");
    EXPECT_EQ(c.state.outRecord, "A1 %621.3");
  }
}

TEST(CheckAnalogy, WritesNothingAndKeepsTheProblemFlagWithoutAMatch) {
  for (std::string_view subject : {"621.3(075)", "", "-0", ".000.5", "561.1"}) {
    // Both starting values are needed: a call that cleared the flag would pass with false alone,
    // and one that raised it would pass with true alone.
    for (bool flag : {false, true}) {
      SCOPED_TRACE("subject \"" + std::string(subject) + "\", flag " + (flag ? "1" : "0"));
      CheckedState c;
      c.state.analogySubject = subject;
      c.state.problemFlag = flag;
      CheckAnalogy(c.state);
      EXPECT_EQ(c.Log(), "");
      EXPECT_EQ(c.state.problemFlag, flag);
      // The label is replaced even though no rule holds, so it can't serve as a sign that an
      // analogy was found; the flag and the log carry that.
      EXPECT_EQ(c.state.locationLabel, "Kivetelek szubrutin");
      EXPECT_EQ(c.state.analogySubject, subject);
    }
  }
}

}  // namespace
}  // namespace udcsplit
