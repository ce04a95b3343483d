# make play  - release build, then the game in ./run (welt/ and user/ made if missing)
# make test  - sanitizer build, then every test through ctest
# make stress - sanitizer build, then the long kill test: STRESS_RUNS (default 300) sessions
#              killed at random moments, STRESS_SEED (default: the time) printed to repeat a failure
# make install PREFIX=...  - release build, then a CMake install under PREFIX (below DESTDIR, if set)
# make install SHARED=1    - the same with morvane-shared, setgid GAMES_GROUP (games), and its game
#                            directory SHARED_DIR (/var/games/morvane) laid out (below DESTDIR, if
#                            set); as root, else these steps are printed as the commands to run
# make shared-test         - as root: the shared game installed into a staging root, played by two
#                            test users in a real terminal (tests/shared/shared_test.sh)
# make format - clang-format-14 on every C++ source; make format-check only tells which differ
# make fuzz  - clang libFuzzer build, then each fuzz target for FUZZ_SECONDS (default 20)
# make deb   - the Debian package in build/deb (dpkg-buildpackage on a copy of the tree), then
#              lintian and the validators of the desktop entry and the AppStream metadata
# make deb-test - make deb, then the unpacked package's morvane-play in a real terminal, and the
#                package's own test (debian/tests)
# make reproducible - the package built twice, in two folders with the clock days apart (faketime),
#                and the two compared byte for byte
JOBS        ?= $(shell nproc)
RELEASE_DIR ?= build/release
TEST_DIR    ?= build/test
PREFIX      ?= /usr/local
DEB_DIR     ?= build/deb
DESTDIR     ?=
FUZZ_DIR    ?= build/fuzz
SHARED      ?= 0
SHARED_DIR  ?= /var/games/morvane
GAMES_GROUP ?= games
FUZZ_SECONDS ?= 20
CLANG_FORMAT ?= clang-format-14
STRESS_RUNS ?= 300
STRESS_SEED ?=
FUZZ_CXX    ?= $(shell command -v clang++-14 || command -v clang++)
FUZZ_FLAGS  := -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g
SANITIZE    := -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer

.PHONY: play release test test-build stress install shared-test fuzz fuzz-build format format-check deb deb-test \
  reproducible clean

release:
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
	  -DMORVANE_SHARED_DIR="$(SHARED_DIR)" -DMORVANE_INSTALL_SHARED=$(if $(filter 1,$(SHARED)),ON,OFF)
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	sh tests/packaging/no_test_machinery.sh $(RELEASE_DIR)/shell/morvane $(RELEASE_DIR)/shell/morvane-shared \
	  $(RELEASE_DIR)/tools/morvane-import $(RELEASE_DIR)/tools/morvane-export \
	  $(RELEASE_DIR)/tools/morvane-solve

play: release
	mkdir -p run/welt run/user
	for w in $(RELEASE_DIR)/tools/welt/*.wlt; do n=$$(basename "$$w" .wlt); [ -e "run/welt/$$n.wlt" ] || [ -e "run/welt/$$n.whs" ] || cp "$$w" "$(RELEASE_DIR)/tools/welt/$$n.whs" run/welt/; done
	cd run && ../$(RELEASE_DIR)/shell/morvane

test-build:
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORVANE_WERROR=ON \
	  -DCMAKE_CXX_FLAGS="$(SANITIZE)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE)"
	cmake --build $(TEST_DIR) -j $(JOBS)

test: test-build
	ctest --test-dir $(TEST_DIR) -j $(JOBS) --output-on-failure

stress: test-build
	python3 tests/terminal/kill_sessions.py $(TEST_DIR)/tests/terminal/morvane_slow_removal \
	  --runs $(STRESS_RUNS) --seconds 600 $(if $(STRESS_SEED),--seed $(STRESS_SEED))

install: release
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_DIR) --prefix "$(PREFIX)"
ifeq ($(SHARED),1)
	sh scripts/install-shared.sh "$(DESTDIR)$(PREFIX)/games" "$(DESTDIR)$(SHARED_DIR)" "$(GAMES_GROUP)" \
	  "$(DESTDIR)$(PREFIX)/share/games/morvane/welt"
endif

shared-test:
	bash tests/shared/shared_test.sh

fuzz-build:
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DMORVANE_FUZZ=ON \
	  -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)"
	cmake --build $(FUZZ_DIR) -j $(JOBS)

fuzz: fuzz-build
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash fuzz/run.sh $(FUZZ_DIR)

# The sources git knows of (a clean clone's, or a worktree's with what is added).
format:
	git ls-files -z -- '*.cpp' '*.h' | xargs -0 $(CLANG_FORMAT) -i

format-check:
	git ls-files -z -- '*.cpp' '*.h' | xargs -0 $(CLANG_FORMAT) --dry-run -Werror

deb:
	rm -rf $(DEB_DIR)
	mkdir -p $(DEB_DIR)/morvane
	tar -cf - --exclude=./build --exclude=./run --exclude=.git --exclude=__pycache__ --exclude='*.swp' . \
	  | tar -xf - -C $(DEB_DIR)/morvane
	cd $(DEB_DIR)/morvane && dpkg-buildpackage -us -uc -j$(JOBS)
	lintian --fail-on error,warning --display-info $(DEB_DIR)/*.changes
	appstreamcli validate --no-net $(DEB_DIR)/morvane/debian/morvane/usr/share/metainfo/*.metainfo.xml
	desktop-file-validate $(DEB_DIR)/morvane/debian/morvane/usr/share/applications/*.desktop

deb-test: deb
	bash tests/packaging/deb_test.sh $(DEB_DIR)/morvane_*.deb

reproducible:
	JOBS=$(JOBS) sh tests/packaging/reproducible_test.sh build/reproducible-a "$${TMPDIR:-/tmp}/morvane-reproducible-b"

clean:
	rm -rf build
