import { mount } from "svelte";
import App from "./App.svelte";
import { windowLabel } from "./shell/label";

const target = document.getElementById("app");
if (target) {
  mount(App, { target, props: { label: windowLabel(window.location) } });
}
