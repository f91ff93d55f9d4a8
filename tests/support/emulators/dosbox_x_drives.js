// Starts DOSBox-X (the npm package "emulators", as WebAssembly, headless)
// on each configuration file given and prints, one line for each, which
// marked folder each drive shows: "C=A D=B", in letter order, as the
// DOSBox 0.74-3 tests read theirs.
//
//   node dosbox_x_drives.js PACKAGE_FOLDER CONFIG...
//
// The emulator's file system holds the folders A, B and "S S" of its home
// folder (/home/web_user, also its working folder and its ~), each with a
// file of its own (A.MRK, B.MRK, S.MRK), and R with the listing batch file.
// After each configuration's lines its [autoexec] mounts R as Y: and runs
// the listing, which writes Y:\OUT.TXT and then says kDone on the console.
// (Reading the emulator's files while it runs stalls it: the console is
// watched instead.)
"use strict";

const fs = require("fs");
const path = require("path");

const packageFolder = process.argv[2];
require(path.join(packageFolder, "node_modules", "emulators"));
const emulators = global.emulators;
emulators.pathPrefix = path.join(packageFolder, "node_modules", "emulators", "dist") + "/";

const kHome = "/home/web_user";
const kMarkers = ["A", "B", "S"];
const kDone = "MKLAUNCH-LISTED";

function listingBatch() {
    let batch = "@echo off\r\n";
    for (const letter of "ABCDEFGHIJKLMNOPQRSTUVWXZ") {
        for (const marker of kMarkers) {
            batch += `if exist ${letter}:\\${marker}.MRK echo ${letter}=${marker}>>Y:\\OUT.TXT\r\n`;
        }
    }
    return batch + `echo ${kDone}\r\n`;
}

function files() {
    const bytes = (text) => new Uint8Array(Buffer.from(text, "latin1"));
    return [
        {path: "A/A.MRK", contents: bytes("marked\r\n")},
        {path: "B/B.MRK", contents: bytes("marked\r\n")},
        {path: "S S/S.MRK", contents: bytes("marked\r\n")},
        {path: "R/LIST.BAT", contents: bytes(listingBatch())},
    ];
}

async function readOrNull(ci, file) {
    try {
        return Buffer.from(await ci.fsReadFile(file)).toString("latin1");
    } catch (error) {
        return null;
    }
}

async function drivesOf(configFile) {
    const config = fs.readFileSync(configFile, "latin1") +
                   `\n[autoexec]\nmount y ${kHome}/R\ncall Y:\\LIST.BAT\n`;
    const ci = await emulators.dosboxXNode([...files(), config]);
    let shown = "";
    await new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(`${configFile}: the listing did not end`)),
                                 30000);
        ci.events().onStdout((text) => {
            shown += text;
            if (shown.includes(kDone + "\r\n") || shown.includes(kDone + "\n")) {
                clearTimeout(timer);
                resolve();
            }
        });
    });
    const listed = (await readOrNull(ci, "R/OUT.TXT")) || "";
    await ci.exit();
    return listed.split("\r\n").filter((line) => line !== "").join(" ");
}

(async () => {
    for (const configFile of process.argv.slice(3)) {
        process.stdout.write((await drivesOf(configFile)) + "\n");
    }
    process.exit(0);
})().catch((error) => {
    process.stderr.write(`${error.stack || error}\n`);
    process.exit(1);
});
