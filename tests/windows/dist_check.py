#!/usr/bin/python3
"""The Windows delivery made again, as someone checking a release would:
the same commit, cloned into another folder and built there later, gives
the same bytes (SHA256SUMS alike; diffoscope shows what differs where it
does not). The build checked against must be of that commit, its work tree
without changes. Then
made once more with a throw-away self-signed certificate: Compare.exe, the
installer, and the uninstaller it installs carry signatures that
osslsigncode verifies against that certificate. The delivery made without
one is not signed. Qt's source package lies beside the program, as
Qt-source.txt says, with no host named.
    dist_check.py SOURCE_DIR BUILD_DIR TOOLCHAIN_FILE VERSION
"""
import itertools
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from xsession import Failure
from wine import private_wine


def call(args, env=None, cwd=None):
    result = subprocess.run(args, env=env, cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True, text=True)
    if result.returncode != 0:
        raise Failure(f"{' '.join(args)} failed:\n{result.stdout[-3000:]}\n{result.stderr[-3000:]}")
    return result.stdout


def sums(dist):
    with open(os.path.join(dist, "SHA256SUMS"), encoding="utf-8") as listed:
        return dict(reversed(line.split("  ", 1)) for line in listed.read().splitlines())


def verified(path, certificate):
    result = subprocess.run(["osslsigncode", "verify", "-CAfile", certificate, "-in", path],
                            stdin=subprocess.DEVNULL, capture_output=True, text=True)
    return result.returncode == 0 and "Signature verification: ok" in result.stdout


def throwaway_certificate(folder):
    """A self-signed code-signing certificate, its key in a PKCS#12 file."""
    key, certificate, bundle = (os.path.join(folder, name) for name in ("key.pem", "cert.pem", "cert.p12"))
    call(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-keyout", key,
          "-out", certificate, "-subj", "/CN=Compare test signer",
          "-addext", "extendedKeyUsage=codeSigning", "-addext", "keyUsage=digitalSignature"])
    call(["openssl", "pkcs12", "-export", "-inkey", key, "-in", certificate, "-out", bundle,
          "-passout", "pass:throw away"])
    return certificate, bundle


def installed_uninstaller(setup, prefix):
    """The uninstaller the installer writes, from an installation under
    wine."""
    with private_wine(prefix) as wine:
        if wine.run(setup, "/S").returncode != 0:
            raise Failure("the signed installer failed")
        wine.wait_idle()
        return wine.path(r"C:\Program Files\Compare\Uninstall.exe")


class DistCheck(unittest.TestCase):
    """The delivery made again from a clone of the same commit, in a folder
    of its own; then signed there with a throw-away certificate."""
    source = build = toolchain = version = None

    @classmethod
    def setUpClass(cls):
        cls.name = f"Compare-{cls.version}-windows-x64"
        cls.first = os.path.join(cls.build, "dist")
        cls.work = cls.enterClassContext(tempfile.TemporaryDirectory(prefix="compare-again-"))
        clone, cls.again = os.path.join(cls.work, "source"), os.path.join(cls.work, "build")
        call(["git", "clone", "--quiet", "--no-hardlinks", cls.source, clone])
        call(["git", "-C", clone, "checkout", "--quiet", call(["git", "-C", cls.source, "rev-parse", "HEAD"]).strip()])
        cls.env = {key: value for key, value in os.environ.items() if not key.startswith("COMPARE_SIGN_")}
        call(["cmake", "-S", clone, "-B", cls.again, "-G", "Ninja", f"-DCMAKE_TOOLCHAIN_FILE={cls.toolchain}",
              "-DCMAKE_BUILD_TYPE=Release", "-DBUILD_TESTING=OFF"], env=cls.env)
        call(["cmake", "--build", cls.again, "--target", "dist"], env=cls.env)
        cls.certificate, cls.bundle = throwaway_certificate(cls.work)
        cls.outputs = [os.path.join(cls.name, "Compare.exe"), f"Compare-{cls.version}-setup.exe"]

    def test_1_made_again_the_same_bytes(self):
        second = os.path.join(self.again, "dist")
        expected, found = sums(self.first), sums(second)
        if expected != found:
            self.assertFalse(call(["git", "-C", self.source, "status", "--porcelain", "--untracked-files=no"]),
                             "the build checked against has changes its commit does not hold")
            differing = sorted(name for name in set(expected) | set(found) if expected.get(name) != found.get(name))
            if shutil.which("diffoscope"):
                shown = subprocess.run(["diffoscope", "--text", "-", os.path.join(self.first, differing[0]),
                                        os.path.join(second, differing[0])], capture_output=True, text=True)
                print(shown.stdout[-6000:])
            self.fail(f"made again, these differ: {differing}")
        print("made again, the same:\n" + "".join(f"{h}  {n}\n" for n, h in sorted(expected.items())))

    def test_2_unsigned_without_a_certificate(self):
        for output in self.outputs:
            with self.subTest(output):
                self.assertFalse(verified(os.path.join(self.first, output), self.certificate),
                                 "signed though no certificate was given")

    def test_3_signed_with_the_certificate_given(self):
        second = os.path.join(self.again, "dist")
        password = os.path.join(self.work, "password")
        with open(os.open(password, os.O_WRONLY | os.O_CREAT, 0o600), "w") as file:
            file.write("throw away")
        signing = dict(self.env, COMPARE_SIGN_PKCS12=self.bundle, COMPARE_SIGN_PASSWORD_FILE=password)
        call(["cmake", "--build", self.again, "--target", "dist"], env=signing)
        for output in self.outputs:
            with self.subTest(output):
                self.assertTrue(verified(os.path.join(second, output), self.certificate),
                                "not signed with the certificate given")
        if not shutil.which("wine"):
            self.skipTest("no wine here to install the uninstaller: it is checked on a release that has wine")
        uninstaller = installed_uninstaller(os.path.join(second, self.outputs[1]), os.path.join(self.work, "wine"))
        self.assertTrue(verified(uninstaller, self.certificate), "the uninstaller is not signed with the certificate")

    def test_4_qt_source_delivered_beside_the_program(self):
        with open(os.path.join(self.first, self.name, "licences", "Qt-source.txt"), encoding="utf-8") as text:
            said = text.read()
        self.assertNotRegex(said, r"https?:|\.org\b", "Qt-source.txt names a host")
        named = [line.strip() for line in said.splitlines() if line.startswith("    qt6-base_")]
        dsc = [name for name in named if name.endswith(".dsc")]
        self.assertEqual(len(dsc), 1, f"Qt-source.txt names no one source package: {named}")
        listed = sums(self.first)
        with open(os.path.join(self.first, dsc[0]), encoding="utf-8") as package:
            lines = package.read().split("Checksums-Sha256:\n", 1)[1].split("\n")
        block = itertools.takewhile(lambda line: line.startswith(" "), lines)
        expected = {name: digest for digest, _, name in (line.split() for line in block)}
        self.assertEqual(sorted(expected), sorted(set(named) - set(dsc)), "Qt-source.txt and the .dsc name other files")
        for name in named:
            with self.subTest(name):
                self.assertIn(name, listed, "not in SHA256SUMS")
                if name in expected:
                    self.assertEqual(listed[name], expected[name], "not the file the .dsc names")


if __name__ == "__main__":
    DistCheck.source, DistCheck.build, DistCheck.toolchain, DistCheck.version = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1], verbosity=2)
