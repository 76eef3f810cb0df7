# Korvalen: `make` builds, `make run` starts the tester, `make load` a load generator
# beside it, `make setup` the printer setup in the tester's directory, `make test` runs every test, `make check` adds the clang build, the format
# check and a bounded fuzz run. `make unit` builds and runs the unit tests alone, in
# seconds: the loop for an edit (`ctest -L unit`, `-L e2e`, `-L spooler`, `-L share`,
# `-L install` in the test build pick one kind). `make install` installs under PREFIX
# (and DESTDIR), `make deb` builds the Debian package. Every target first installs what
# it lacks with apt-get (scripts/install-deps.sh, through sudo when not root).
BUILD      ?= build
DEB_BUILD  ?= build-deb
PREFIX     ?= /usr/local
DESTDIR    ?=
TEST_BUILD ?= build-test
CLANG_BUILD ?= build-clang
FUZZ_SECONDS ?= 30
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
SCRATCH    ?= $(CURDIR)/scratch

.PHONY: all run load setup test unit deps bench format clean check check-deps check-format \
  check-clang check-fuzz install deb

all:
	@scripts/install-deps.sh --build
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKR_TESTS=OFF >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: all
	@scripts/run-tester.sh $(BUILD)/krprog $(SCRATCH)

load: all
	@scripts/run-load.sh $(BUILD)/krload $(SCRATCH)

# krsetup writes KRSETUP.DAT where the tester reads it: the same directory and drives.
setup: all
	@scripts/run-tester.sh $(BUILD)/krsetup $(SCRATCH)

# The programs (stripped), manual pages, bash completion, examples and docs under PREFIX,
# staged under DESTDIR when given: `sudo make install`, `make install DESTDIR=/tmp/stage`.
install:
	@scripts/install-deps.sh --build
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKR_TESTS=OFF \
	  -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --strip

# korvalen_VERSION_ARCH.deb, built in $(DEB_BUILD) for the prefix /usr by CPack, with the
# compiler and linker flags Debian builds its packages with (dpkg-buildflags: fortified
# calls, stack protector, read-only relocations bound at start). MAINTAINER='Name <mail>'
# sets the package's Maintainer field.
deb:
	@scripts/install-deps.sh --deb
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all && \
	cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKR_TESTS=OFF \
	  -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	  $(if $(MAINTAINER),-DKR_MAINTAINER="$(MAINTAINER)") >/dev/null
	cmake --build $(DEB_BUILD) -j $(JOBS)
	rm -f $(DEB_BUILD)/korvalen_*.deb
	cd $(DEB_BUILD) && cpack -G DEB >/dev/null
	@ls $(DEB_BUILD)/korvalen_*.deb

deps:
	@scripts/install-deps.sh

# The package is built first: its tests install it, and the many-hosts test runs the
# programs installed from it.
test: deps deb
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKR_SANITIZE=ON -DKR_WERROR=ON \
	  -DKR_PACKAGE_DIR=$(CURDIR)/$(DEB_BUILD) >/dev/null
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && status=0 && \
	  { ctest --output-on-failure -j $(JOBS) --output-junit ctest-results.xml || status=$$?; } && \
	  /usr/bin/python3 $(CURDIR)/scripts/skip-reasons.py ctest-results.xml && exit $$status

unit:
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKR_SANITIZE=ON -DKR_WERROR=ON >/dev/null
	cmake --build $(TEST_BUILD) -j $(JOBS) --target kr_tests
	cd $(TEST_BUILD) && ctest -L unit --output-on-failure -j $(JOBS)

check: check-format check-clang check-fuzz

check-deps:
	@scripts/install-deps.sh --ci

check-format: check-deps
	@scripts/format.sh --check

# clang with warnings as errors, the fuzz targets included; the unit tests run too, as
# they take seconds.
check-clang: check-deps
	cmake -S . -B $(CLANG_BUILD) -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug \
	  -DKR_WERROR=ON -DKR_FUZZ=ON >/dev/null
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	$(CLANG_BUILD)/tests/kr_tests --gtest_brief=1

check-fuzz: check-clang
	@scripts/fuzz.sh $(CLANG_BUILD) $(FUZZ_SECONDS)

bench: all
	@scripts/bench.sh $(BUILD)

format:
	@scripts/format.sh

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(CLANG_BUILD) $(DEB_BUILD)
