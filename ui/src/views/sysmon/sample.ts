// The "sysmon" event's payload as the native sampler writes it; absent figures are null.
export interface ProcessEntry {
  name: string;
  pid: number;
  memory: number;
}

export interface SysmonSample {
  cpuName: string;
  cpuUsage: number | null;
  cpuMhz: number;
  cpuTemp: number | null;
  memUsed: number;
  memTotal: number;
  gpuName: string;
  gpuUsage: number | null;
  gpuMhz: number | null;
  gpuTemp: number | null;
  vramUsed: number | null;
  vramTotal: number | null;
  processes: ProcessEntry[] | null;
  processesSkipped: number;
}
