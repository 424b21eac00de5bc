#!/usr/bin/python3
"""The Windows delivery made again, as someone checking a release would:
the same commit, cloned into another folder and built there later, gives
the same bytes (SHA256SUMS alike; diffoscope shows what differs where it
does not). The build checked against must be of that commit, its work tree
without changes. Then
made once more with a throw-away self-signed certificate: Compare.exe, the
installer, and the uninstaller it installs carry signatures that
osslsigncode verifies against that certificate. The delivery made without
one is not signed.
    dist_check.py SOURCE_DIR BUILD_DIR TOOLCHAIN_FILE VERSION
"""
import os
import shutil
import subprocess
import sys
import tempfile

from xsession import Failure, recorded, report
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


def main():
    source, build, toolchain, version = sys.argv[1:5]
    name = f"Compare-{version}-windows-x64"
    failures = []
    first = os.path.join(build, "dist")
    with tempfile.TemporaryDirectory(prefix="compare-again-") as work, recorded(failures):
        clone, again = os.path.join(work, "source"), os.path.join(work, "build")
        call(["git", "clone", "--quiet", "--no-hardlinks", source, clone])
        call(["git", "-C", clone, "checkout", "--quiet", call(["git", "-C", source, "rev-parse", "HEAD"]).strip()])
        env = {key: value for key, value in os.environ.items() if not key.startswith("COMPARE_SIGN_")}
        call(["cmake", "-S", clone, "-B", again, "-G", "Ninja", f"-DCMAKE_TOOLCHAIN_FILE={toolchain}",
              "-DCMAKE_BUILD_TYPE=Release", "-DBUILD_TESTING=OFF"], env=env)
        call(["cmake", "--build", again, "--target", "dist"], env=env)
        second = os.path.join(again, "dist")
        expected, found = sums(first), sums(second)
        if expected != found:
            if call(["git", "-C", source, "status", "--porcelain", "--untracked-files=no"]):
                failures.append("the build checked against has changes its commit does not hold")
            differing = sorted(name for name in set(expected) | set(found) if expected.get(name) != found.get(name))
            failures.append(f"made again, these differ: {differing}")
            if shutil.which("diffoscope"):
                shown = subprocess.run(["diffoscope", "--text", "-", os.path.join(first, differing[0]),
                                        os.path.join(second, differing[0])], capture_output=True, text=True)
                print(shown.stdout[-6000:])
        else:
            print("made again, the same:\n" + "".join(f"{h}  {n}\n" for n, h in sorted(expected.items())))

        certificate, bundle = throwaway_certificate(work)
        outputs = [os.path.join(name, "Compare.exe"), f"Compare-{version}-setup.exe"]
        for output in outputs:
            if verified(os.path.join(first, output), certificate):
                failures.append(f"{output} is signed though no certificate was given")
        password = os.path.join(work, "password")
        with open(os.open(password, os.O_WRONLY | os.O_CREAT, 0o600), "w") as file:
            file.write("throw away")
        signing = dict(env, COMPARE_SIGN_PKCS12=bundle, COMPARE_SIGN_PASSWORD_FILE=password)
        call(["cmake", "--build", again, "--target", "dist"], env=signing)
        for output in outputs:
            if not verified(os.path.join(second, output), certificate):
                failures.append(f"{output} is not signed with the certificate given")
        uninstaller = installed_uninstaller(os.path.join(second, outputs[1]), os.path.join(work, "wine"))
        if not verified(uninstaller, certificate):
            failures.append("the uninstaller is not signed with the certificate given")
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
