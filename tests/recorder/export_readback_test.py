"""Exports read back by readers that share no code with the exporter: MNE-Python for EDF+,
Python's csv module and pandas for CSV. The recordings are made by hv3-tool replay from a meter
stream; `hv3-tool dump` of the same file is what each exported value is compared with.

usage: export_readback_test.py BIN_DIR
"""

import csv
import datetime
import json
import locale
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import mne
import pandas

BIN_DIR = sys.argv.pop(1) if len(sys.argv) > 1 else os.environ.get("HV3_BIN_DIR", "")
TOOL = os.path.join(BIN_DIR, "hv3-tool")
RECORD_BYTES = 16
DEGREES_PER_UNIT = 360 / 65536
CUT_MARK = "\u2026 [cut]"
ANNOTATION_BYTES = 40  # all of an annotation that EDFlib keeps
# What each signal is, as built: the MNE type its label's kind gives, and its header fields.
SIGNALS = {
    "Raw": ("bio", "a.u.", "Hand-held electrodes, skin resistance meter"),
    "Needle": ("misc", "deg", "Meter needle, computed from the reading"),
    "Base": ("bio", "a.u.", "Meter base scale, computed from the reading"),
    "BD": ("misc", "a.u.", "BD counter, the sum of the base's falls"),
}


def frames():
    """Two and a half seconds of a falling, then rising reading, with two switch presses."""
    out = []
    for i in range(125):
        reading = 0x9000 - 150 * i if i < 70 else 0x9000 - 150 * 70 + 90 * (i - 70)
        out.append(("T" if i in (20, 80) else "P") + "%04X\r" % reading)
    return "".join(out).encode()


def tool(*args, env=None):
    done = subprocess.run([TOOL, *args], capture_output=True, text=True, env=env)
    if done.returncode != 0:
        raise AssertionError("hv3-tool %s: %d %s" % (" ".join(args), done.returncode, done.stderr))
    return done.stdout


def dump_rows(hvd):
    return list(csv.DictReader(tool("dump", hvd).splitlines()))


def edf_signal_fields(path):
    """(label, transducer, physical dimension) of each signal, read from the header's bytes."""
    with open(path, "rb") as f:
        head = f.read(256)
        count = int(head[252:256])
        fields = f.read(count * 256)
    def column(offset, width):
        return [fields[offset + i * width:offset + (i + 1) * width].decode("ascii").rstrip()
                for i in range(count)]
    return list(zip(column(0, 16), column(count * 16, 80), column(count * 96, 8)))


def one_line(text):
    return text.replace("\r\n", " ").translate({c: " " for c in list(range(32)) + [127]})


def write_notes(hvd, notes):
    with open(hvd[:-len(".hvd")] + ".notes.json", "w", encoding="utf-8") as f:
        json.dump(dict({"format": "hv3 Zovoziv session notes", "version": 1}, **notes), f)


def episodes(rows, column, value, text):
    """(onset, duration, text) of each run of rows whose column holds value, in seconds."""
    out, start = [], None
    for row in rows:
        on = row[column] == value
        if on and start is None:
            start = int(row["time_ms"])
        elif not on and start is not None:
            out.append((start / 1000, (int(row["time_ms"]) - start) / 1000, text))
            start = None
    if start is not None:
        out.append((start / 1000, (int(rows[-1]["time_ms"]) + 20 - start) / 1000, text))
    return out


def comma_locale(folder):
    """Environment for a locale with a decimal comma, made from the locale sources when none is
    installed; None when the machine has neither."""
    for name in ("de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"):
        try:
            locale.setlocale(locale.LC_ALL, name)
            comma = locale.localeconv()["decimal_point"] == ","
            locale.setlocale(locale.LC_ALL, "C")
            if comma:
                return dict(os.environ, LC_ALL=name)
        except locale.Error:
            pass
    made = subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8",
                           os.path.join(folder, "de_DE.UTF-8")], capture_output=True)
    if made.returncode not in (0, 1) or not os.path.isdir(os.path.join(folder, "de_DE.UTF-8")):
        return None
    env = dict(os.environ, LOCPATH=folder, LC_ALL="de_DE.UTF-8")
    check = subprocess.run([sys.executable, "-c",
                            "import locale; locale.setlocale(locale.LC_ALL, '');"
                            "print(locale.localeconv()['decimal_point'])"],
                           capture_output=True, text=True, env=env)
    return env if check.stdout.strip() == "," else None


class ExportReadBack(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="hv3-export-%d-" % os.getpid())
        stream = os.path.join(cls.dir, "stream.bin")
        with open(stream, "wb") as f:
            f.write(frames())
        cls.hvd = os.path.join(cls.dir, "5-Oct-10 14.07.09.hvd")
        tool("replay", "--switch", "2", "--dial", "0", "--bd-counting", "on", stream, cls.hvd)
        cls.rows = dump_rows(cls.hvd)
        cls.env = comma_locale(cls.dir)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.dir, name)

    def read_edf(self, hvd, name):
        out = self.path(name)
        # Under a decimal-comma locale when there is one: the header's numbers must not follow it.
        tool("export", hvd, "--edf", out, env=self.env)
        return mne.io.read_raw_edf(out, preload=True, infer_types=True, verbose="error")

    def assert_samples_match(self, raw, rows):
        """Every record's values at its own sample, k = time / 20 ms."""
        data = raw.get_data()
        channel = {name: data[i] for i, name in enumerate(raw.ch_names)}
        for row in rows:
            k = int(row["time_ms"]) // 20
            with self.subTest(record=row["record"]):
                self.assertEqual(channel["Raw"][k], int(row["raw"]))
                self.assertAlmostEqual(channel["Needle"][k], int(row["needle"]) * DEGREES_PER_UNIT,
                                       places=3)
                self.assertAlmostEqual(channel["Base"][k], float(row["base"]), places=6)
                self.assertAlmostEqual(channel["BD"][k], float(row["bd"]), places=6)

    def annotations(self, raw):
        return [(round(a["onset"], 4), round(a["duration"], 4), a["description"])
                for a in raw.annotations]

    def test_edf_holds_every_record_at_its_time_with_the_tags(self):
        raw = self.read_edf(self.hvd, "whole.edf")
        self.assertEqual(raw.info["sfreq"], 50)
        self.assertEqual(raw.ch_names, ["Raw", "Needle", "Base", "BD"])
        last_ms = int(self.rows[-1]["time_ms"])
        # Whole one-second data records, the last filled out after the recording's end.
        self.assertEqual(raw.n_times, -(-(last_ms // 20 + 1) // 50) * 50)
        self.assertEqual(raw.info["meas_date"].strftime("%Y-%m-%d %H:%M:%S"),
                         "2010-10-05 14:07:09")
        self.assert_samples_match(raw, self.rows)
        # The BD count did move: the ramp down is long enough to count.
        self.assertGreater(float(self.rows[-1]["bd"]), 0)

        tagged = [r for r in self.rows if r["tag"]]
        self.assertEqual(len(tagged), 2)
        expected = [(int(r["time_ms"]) / 1000, 0.0, "Tag " + r["tag"]) for r in tagged]
        # The turn from falling to rising lights the body-motion lamp.
        motion = episodes(self.rows, "lamp", "2", "Body Motion")
        self.assertEqual(len(motion), 1)
        expected += motion
        expected.append(((last_ms + 20) / 1000, 0.0, "End of recording"))
        self.assertEqual(sorted(self.annotations(raw)), sorted(expected))

    def test_edf_signals_are_typed_by_their_labels_with_units_and_transducers(self):
        raw = self.read_edf(self.hvd, "typed.edf")
        self.assertEqual(dict(zip(raw.ch_names, raw.get_channel_types())),
                         {name: kind for name, (kind, _, _) in SIGNALS.items()})
        self.assertEqual(edf_signal_fields(self.path("typed.edf"))[:4],
                         [(("BIO " if kind == "bio" else "MISC ") + name, transducer, unit)
                          for name, (kind, unit, transducer) in SIGNALS.items()])
        self.assertEqual(edf_signal_fields(self.path("typed.edf"))[4][0], "EDF Annotations")

    def test_every_note_is_in_an_annotation_and_none_is_cut_silently(self):
        hvd = self.path("noted.hvd")
        shutil.copy(self.hvd, hvd)
        tagged = [r for r in self.rows if r["tag"]]
        notes = {
            tagged[0]["tag"]: "Breathing slowly; the needle fell, then Zo\u00eb laughed\r\nand "
                              "it rose again",
            tagged[1]["tag"]: 'said "better"',
        }
        session = "Calm overall.\nSlept badly the night before."
        write_notes(hvd, {"client": "Zo\u00eb M\u00fcller", "title": "Second session",
                          "notes": session, "started": "2010-10-05T14:07:09+02:00",
                          "tags": [{"number": int(n), "text": t} for n, t in notes.items()]})
        raw = self.read_edf(hvd, "noted.edf")
        annotations = self.annotations(raw)
        with open(self.path("noted.notes.csv"), newline="", encoding="utf-8") as f:
            in_full = {(row["time_s"], row["event"]): row["note"] for row in csv.DictReader(f)}
        told = [(0.0, "Session notes", session)]
        told += [(int(r["time_ms"]) / 1000, "Tag " + r["tag"], notes[r["tag"]]) for r in tagged]
        for onset, event, note in told:
            with self.subTest(event=event):
                full = event + ": " + one_line(note)
                text = next(a[2] for a in annotations if a[0] == onset and a[2].startswith(event))
                self.assertLessEqual(len(text.encode()), ANNOTATION_BYTES)
                if text != full:
                    # Cut: it says so, it is the note's start, and the note is beside it whole.
                    self.assertTrue(text.endswith(CUT_MARK), text)
                    self.assertTrue(full.startswith(text[:-len(CUT_MARK)]), text)
                    self.assertEqual(in_full[("%.3f" % onset, event)], note)
        self.assertIn(("Tag " + tagged[1]["tag"] + ': said "better"'), [a[2] for a in annotations])
        self.assertTrue(any(a[2].endswith(CUT_MARK) for a in annotations))
        # Everything else is as it was without notes.
        self.assert_samples_match(raw, self.rows)
        self.assertEqual(raw.info["meas_date"].strftime("%Y-%m-%d %H:%M:%S"),
                         "2010-10-05 14:07:09")
        with open(self.path("noted.edf"), "rb") as f:
            header = f.read(168).decode("ascii")
        self.assertEqual(header[8:88].rstrip(), "X X X Zoe_Muller")
        self.assertEqual(header[88:168].rstrip(),
                         "Startdate 05-OCT-2010 X X hv3_Zovoziv_1.0.3 Second_session")

    def test_csv_local_times_read_as_dates_with_the_start_and_its_time_zone(self):
        out = self.path("dates.csv")
        tool("export", self.hvd, "--csv", out, env=dict(os.environ, TZ="Europe/Berlin"))
        with open(out, newline="") as f:
            comment = f.readline()
        self.assertEqual(comment, "# start 2010-10-05T14:07:09+02:00, time zone UTC+02:00, from "
                                  "the recording's date-time name\r\n")
        table = pandas.read_csv(out, comment="#", parse_dates=["local_time"])
        self.assertTrue(pandas.api.types.is_datetime64tz_dtype(table["local_time"]))
        start = datetime.datetime(2010, 10, 5, 14, 7, 9,
                                  tzinfo=datetime.timezone(datetime.timedelta(hours=2)))
        self.assertEqual(len(table), len(self.rows))
        for got, want in zip(table.itertuples(), self.rows):
            self.assertEqual(got.local_time,
                             start + datetime.timedelta(milliseconds=int(want["time_ms"])))

    def test_a_gap_is_filled_and_annotated_and_later_records_keep_their_times(self):
        with open(self.hvd, "rb") as f:
            records = f.read()
        # Records 31..40 never written: the time stamps jump by 11 samples.
        cut = records[:30 * RECORD_BYTES] + records[40 * RECORD_BYTES:]
        hvd = self.path("gap.hvd")
        with open(hvd, "wb") as f:
            f.write(cut)
        rows = dump_rows(hvd)
        raw = self.read_edf(hvd, "gap.edf")
        self.assertEqual(raw.n_times, -(-(int(rows[-1]["time_ms"]) // 20 + 1) // 50) * 50)
        self.assert_samples_match(raw, rows)

        before, after = int(rows[29]["time_ms"]), int(rows[30]["time_ms"])
        held = raw.get_data(picks="Raw")[0][before // 20 + 1:after // 20]
        self.assertEqual(len(held), 10)
        self.assertTrue(all(v == int(rows[29]["raw"]) for v in held))
        gaps = [a for a in self.annotations(raw) if a[2] == "Gap"]
        self.assertEqual(gaps, [((before + 20) / 1000, (after - before - 20) / 1000, "Gap")])

    def test_csv_reads_back_with_dots_under_a_comma_locale(self):
        if self.env is None:
            self.skipTest("no locale with a decimal comma")
        with open(self.hvd, "rb") as f:
            records = f.read()
        # A gap ending at a tagged record gives that row two events: a quoted field.
        tag_at = next(i for i, r in enumerate(self.rows) if r["tag"])
        hvd = self.path("events.hvd")
        with open(hvd, "wb") as f:
            f.write(records[:(tag_at - 3) * RECORD_BYTES] + records[tag_at * RECORD_BYTES:])
        rows = dump_rows(hvd)
        out = self.path("out.csv")
        tool("export", hvd, "--csv", out, env=self.env)
        with open(out, newline="") as f:
            comment = f.readline()
            text = f.read()
        self.assertTrue(comment.startswith("# start "))
        self.assertTrue(text.endswith("\r\n"))
        # The reader under the same locale.
        saved = dict(os.environ)
        os.environ.update({k: self.env[k] for k in ("LC_ALL", "LOCPATH") if k in self.env})
        try:
            locale.setlocale(locale.LC_ALL, "")
            self.assertEqual(locale.localeconv()["decimal_point"], ",")
            table = list(csv.DictReader(text.splitlines()))
        finally:
            locale.setlocale(locale.LC_ALL, "C")
            os.environ.clear()
            os.environ.update(saved)
        self.assertEqual(len(table), len(rows))
        for got, want in zip(table, rows):
            with self.subTest(record=want["record"]):
                self.assertEqual(got["time_s"], "%d.%03d" % divmod(int(want["time_ms"]), 1000))
                self.assertEqual({k: got[k] for k in want}, want)
        self.assertIn('"Gap, Tag ' + rows[tag_at - 3]["tag"] + '"', text)
        self.assertEqual(table[tag_at - 3]["events"], "Gap, Tag " + rows[tag_at - 3]["tag"])


if __name__ == "__main__":
    unittest.main()
