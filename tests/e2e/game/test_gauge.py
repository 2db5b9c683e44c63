"""The progress gauge of a category page as drawn, read from screenshots."""
import os

import harness

WORDS = ["W%03d" % i for i in range(100)]
BAR_LEFT, BAR_TOP, BAR_W, BAR_H = 170, 368, 300, 60  # the category page's gauge


def save(solved):
    marks = [1] * solved + [0] * (len(WORDS) - solved)
    return {"languageSelected": "US", "language": "US", "privacyPolicy": True, "version": "",
            "timerRecover": harness.EPOCH, "idCategory": 1,
            "linguagem": {"US": {"block": [False], "check": [marks], "textTrofeu": [0],
                                 "statistic": [{"acertos": 0, "erros": 0}],
                                 "level": {"id": 0, "count": 0, "destino": 5}}}}


class RightEnd(harness.GameTest):
    def bar(self, solved):
        self.box.write_save(save(solved))
        shot = os.path.join(self.box.root, "gauge-%d.png" % solved)
        run = self.box.run("wait 40\nshot %s\n" % shot, start_scene="gameCategory")
        self.assertEqual(run.returncode, 0, run.stderr)
        _, _, pixel = harness.read_png(shot)
        return pixel

    def test_a_nearly_full_fill_ends_at_the_shade_line_as_any_other(self):
        self.box.fixture_resources({"US": [("Numbers", "numbers", WORDS)]})
        right = BAR_LEFT + BAR_W
        # The shade line and the border, inside the bar's frame, at mid height.
        end = range(right - 4, right + 1)
        half = self.bar(50)
        reference = [half(x, BAR_TOP + BAR_H // 2) for x in end]
        for solved in (0, 1):  # 0 % and 1 %: the fill reaches the right end
            with self.subTest(solved=solved):
                pixel = self.bar(solved)
                self.assertEqual([pixel(x, BAR_TOP + BAR_H // 2) for x in end], reference)
                # The fill itself is there, up to the shade line.
                fill = pixel(right - 10, BAR_TOP + BAR_H // 2)
                self.assertNotEqual(fill, half(right - 10, BAR_TOP + BAR_H // 2))


if __name__ == "__main__":
    harness.main()
