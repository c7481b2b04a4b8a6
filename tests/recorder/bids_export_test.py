"""A BIDS data set made by hv3-tool export of two recordings of one client, a session each: the
BIDS validator (npm's bids-validator at a pinned version, installed into VALIDATOR_DIR on first
use) finds no error in it, and pandas reads each physio file with the columns its sidecar names,
the values those of the EDF+ export's time line.

usage: bids_export_test.py BIN_DIR VALIDATOR_DIR
"""

import csv
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import mne
import pandas

VALIDATOR_DIR = sys.argv.pop(2) if len(sys.argv) > 2 else os.environ.get("HV3_BIDS_VALIDATOR", "")
BIN_DIR = sys.argv.pop(1) if len(sys.argv) > 1 else os.environ.get("HV3_BIN_DIR", "")
TOOL = os.path.join(BIN_DIR, "hv3-tool")
VALIDATOR_VERSION = "1.15.0"
DEGREES_PER_UNIT = 360 / 65536


def tool(*args):
    done = subprocess.run([TOOL, *args], capture_output=True, text=True)
    if done.returncode != 0:
        raise AssertionError("hv3-tool %s: %d %s" % (" ".join(args), done.returncode, done.stderr))
    return done.stdout


def frames(seconds, tag_every):
    out = []
    for i in range(seconds * 50):
        out.append(("T" if i % tag_every == tag_every // 2 else "P") + "%04X\r" %
                   (0x9000 + (i * 37) % 4000 - 2000))
    return "".join(out).encode()


def validator():
    """The validator, installed on first use; None, with the reason, when npm cannot get it."""
    program = os.path.join(VALIDATOR_DIR, "node_modules", ".bin", "bids-validator")
    package = os.path.join(VALIDATOR_DIR, "node_modules", "bids-validator", "package.json")
    if os.path.exists(package):
        with open(package) as f:
            if json.load(f).get("version") == VALIDATOR_VERSION and os.path.exists(program):
                return program, None
    npm = shutil.which("npm")
    if npm is None:
        return None, "npm is not installed"
    try:
        subprocess.run([npm, "ping"], capture_output=True, timeout=60, check=True)
    except (subprocess.SubprocessError, OSError):
        return None, "npm's registry is out of reach"
    # Its install scripts build nothing the command line needs. A fetch that stalls fails
    # rather than hangs.
    try:
        subprocess.run([npm, "install", "--prefix", VALIDATOR_DIR, "--no-audit", "--no-fund",
                        "--no-save", "--ignore-scripts", "--fetch-timeout=60000",
                        "--fetch-retries=2", "bids-validator@" + VALIDATOR_VERSION],
                       capture_output=True, text=True, timeout=600, check=True)
    except subprocess.TimeoutExpired:
        return None, "npm's registry did not deliver the validator in 10 minutes"
    except subprocess.CalledProcessError as failed:
        if re.search(r"ETIMEDOUT|ECONNRESET|ECONNREFUSED|EAI_AGAIN|ENOTFOUND|ENETUNREACH",
                     failed.stderr):
            return None, "npm's registry went out of reach: " + failed.stderr.strip()[-200:]
        raise AssertionError("npm could not install the validator: " + failed.stderr)
    return program, None


class BidsDataSet(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="hv3-bids-%d-" % os.getpid())
        cls.ds = os.path.join(cls.dir, "ds")
        cls.recordings = []
        for n, started in ((1, "2010-10-05T14:07:09+02:00"), (2, "2010-10-12T09:30:00+02:00")):
            stream = os.path.join(cls.dir, "stream%d.bin" % n)
            with open(stream, "wb") as f:
                f.write(frames(3 + n, 40 + n))
            hvd = os.path.join(cls.dir, "r%d.hvd" % n)
            tool("replay", "--switch", "2", stream, hvd)
            rows = list(csv.DictReader(tool("dump", hvd).splitlines()))
            tags = [r["tag"] for r in rows if r["tag"]]
            notes = {t: "note %s of session %d, \"quoted\"\nover two lines" % (t, n)
                     for t in tags[::2]}
            with open(os.path.join(cls.dir, "r%d.notes.json" % n), "w") as f:
                json.dump({"format": "hv3 Zovoziv session notes", "version": 1,
                           "client": "Jane Doe", "title": "Relaxation", "started": started,
                           "tags": [{"number": int(t), "text": x} for t, x in notes.items()]}, f)
            physio = tool("export", hvd, "--bids", cls.ds).strip()
            edf = os.path.join(cls.dir, "r%d.edf" % n)
            tool("export", hvd, "--edf", edf)
            cls.recordings.append({"physio": physio, "rows": rows, "notes": notes, "edf": edf,
                                   "started": started})

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir, ignore_errors=True)

    def test_one_subject_two_sessions_from_the_notes(self):
        self.assertEqual([r["physio"] for r in self.recordings],
                         [os.path.join(self.ds, "sub-JaneDoe/ses-%d/beh/sub-JaneDoe_ses-%d_task-"
                                                "Relaxation_physio.tsv.gz" % (n, n))
                          for n in (1, 2)])
        participants = pandas.read_csv(os.path.join(self.ds, "participants.tsv"), sep="\t")
        self.assertEqual(list(participants["participant_id"]), ["sub-JaneDoe"])
        scans = pandas.read_csv(os.path.join(self.ds, "sub-JaneDoe/ses-2/sub-JaneDoe_ses-2_scans.tsv"),
                                sep="\t")
        self.assertEqual(list(scans["acq_time"]), ["2010-10-12T07:30:00Z"])

    def test_the_bids_validator_finds_no_error(self):
        program, why = validator()
        if program is None:
            self.skipTest(why)
        done = subprocess.run([program, "--json", self.ds], capture_output=True, text=True,
                              timeout=300)
        report = json.loads(done.stdout)
        self.assertEqual([e["key"] for e in report["issues"]["errors"]], [], done.stdout)
        self.assertEqual(done.returncode, 0)

    def test_pandas_reads_the_physio_with_its_columns_as_the_edf_has_them(self):
        for recording in self.recordings:
            with self.subTest(physio=recording["physio"]):
                with open(recording["physio"][:-len(".tsv.gz")] + ".json") as f:
                    sidecar = json.load(f)
                self.assertEqual(sidecar["SamplingFrequency"], 50)
                self.assertEqual(sidecar["StartTime"], 0)
                self.assertEqual(sidecar["AcquisitionDateTime"], recording["started"])
                columns = sidecar["Columns"]
                self.assertEqual(columns, ["raw", "needle", "base", "bd"])
                self.assertEqual([sidecar[c]["Units"] for c in columns], ["a.u.", "deg", "a.u.", "a.u."])
                physio = pandas.read_csv(recording["physio"], sep="\t", header=None, names=columns)
                # One row per sample of the EDF+ time line (which then fills out its last second).
                edf = mne.io.read_raw_edf(recording["edf"], infer_types=True, verbose="error")
                rows = recording["rows"]
                self.assertEqual(len(physio), int(rows[-1]["time_ms"]) // 20 + 1)
                data = edf.get_data()[:, :len(physio)]
                self.assertEqual(list(physio["raw"]), list(data[0]))
                self.assertEqual(list(physio["base"]), [round(v, 2) for v in data[2]])
                self.assertEqual(list(physio["bd"]), [round(v, 1) for v in data[3]])
                for row in rows:
                    k = int(row["time_ms"]) // 20
                    self.assertEqual(physio["raw"][k], int(row["raw"]))
                    self.assertEqual(physio["needle"][k], int(row["needle"]) * DEGREES_PER_UNIT)
                    self.assertAlmostEqual(physio["needle"][k], data[1][k], places=3)
                    self.assertEqual(physio["base"][k], float(row["base"]))
                    self.assertEqual(physio["bd"][k], float(row["bd"]))

    def test_events_hold_each_tag_with_its_note_on_one_line(self):
        for recording in self.recordings:
            with self.subTest(physio=recording["physio"]):
                events = pandas.read_csv(recording["physio"].replace("_physio.tsv.gz", "_events.tsv"),
                                         sep="\t", keep_default_na=False)
                tags = events[events["trial_type"] == "Tag"]
                tagged = [r for r in recording["rows"] if r["tag"]]
                self.assertEqual(list(tags["onset"]), [int(r["time_ms"]) / 1000 for r in tagged])
                self.assertEqual(list(tags["value"]), [r["tag"] for r in tagged])
                self.assertEqual(list(tags["duration"]), [0.0] * len(tagged))
                self.assertEqual(list(tags["note"]),
                                 [recording["notes"][r["tag"]].replace("\n", " ")
                                  if r["tag"] in recording["notes"] else "n/a" for r in tagged])


if __name__ == "__main__":
    unittest.main()
