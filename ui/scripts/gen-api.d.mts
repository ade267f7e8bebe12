// Types of the generator's exports for the tests that import it.
export const contractPath: string;
export const outputPath: string;
export function generateApi(contract: unknown): string;
export function readContract(): { commands: { name: string }[]; events: { name: string }[] };
